#!/usr/bin/python3
"""Checks which phones of a near miss phones.differing_spans marks as differing from the phrase."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from phones import differing_spans  # noqa: E402

# espeak-ng's phones of the phrase "OK Quillo" in an English voice.
PHRASE = ["oU", "k", "eI", "k", "w", "I", "l", "oU"]


def segments(names):
    """Segments (name, start, end, word) a tenth of a second each."""
    return [(name, i / 10, (i + 1) / 10, 1) for i, name in enumerate(names)]


def marked(names, phrase=PHRASE):
    spans = differing_spans(segments(names), phrase)
    return [name for name, start, end, _ in segments(names) if (start, end) in spans]


class DifferingSpansTest(unittest.TestCase):
    def test_marks_only_where_a_near_miss_departs_from_the_phrase(self):
        cases = [
            # (near miss, its phones, the phones marked)
            ("OK Quillo", PHRASE, []),
            ("okay", ["oU", "k", "eI"], []),
            ("quill", ["k", "w", "I", "l"], []),
            ("pillow", ["p", "I", "l", "oU"], ["p"]),
            ("OK Bill", ["oU", "k", "eI", "b", "I", "l"], ["b"]),
            ("OK Murillo", ["oU", "k", "eI", "m", "j", "U@", "r", "I", "l", "oU"], ["m", "j", "U@", "r"]),
            ("OK kilo", ["oU", "k", "eI", "k", "i:", "l", "oU"], ["i:"]),
            # Nothing is said in place of the phrase's "k": the phone after the gap is where it shows.
            ("okay willow", ["oU", "k", "eI", "w", "I", "l", "oU"], ["w"]),
            ("hello", ["h", "@", "l", "oU"], ["h", "@"]),
        ]
        for text, names, expected in cases:
            with self.subTest(text):
                self.assertEqual(marked(names), expected)

    def test_stress_marks_do_not_part_a_phone_from_the_phrase(self):
        self.assertEqual(marked(["'oU", "k", "'eI", "p", "I", "l", "oU"]), ["p"])

    def test_a_voice_without_the_phrase_marks_the_whole_near_miss(self):
        self.assertEqual(marked(["p", "I", "l", "oU"], phrase=[]), ["p", "I", "l", "oU"])
        self.assertEqual(differing_spans([], PHRASE), [])


if __name__ == "__main__":
    unittest.main()
