#!/usr/bin/env python3
"""The ctest entries written for a test program: suites read from its listing, alone or in batches."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "tools", "testing"))
import list_test_suites  # noqa: E402

LISTING = """Running main() from gtest_main.cc
AlphaTest.
  First
  Second
TypedTest/0.  # TypeParam = int
  Works
TypedTest/1.  # TypeParam = long
  Works
BetaDeathTest.
  Dies
AlphaTest.
  Third
Gamma.
  One
"""


class ListTestSuitesTest(unittest.TestCase):
    def test_suites_are_read_once_each_in_listing_order(self):
        self.assertEqual(list_test_suites.suites(LISTING), ["AlphaTest", "TypedTest/0", "TypedTest/1", "BetaDeathTest", "Gamma"])

    def test_one_suite_per_entry_keeps_the_suite_name(self):
        entries = list_test_suites.entries("/b/x_tests", ["A", "B"], 1)
        self.assertEqual(entries, [("A", "A.*", []), ("B", "B.*", [])])

    def test_batches_cover_every_suite_once_and_are_labelled_with_them(self):
        names = list_test_suites.suites(LISTING)
        entries = list_test_suites.entries("/b/x_tests", names, 2)
        self.assertEqual([e[0] for e in entries], ["x_tests_01", "x_tests_02", "x_tests_03"])
        self.assertEqual(entries[1], ("x_tests_02", "TypedTest/1.*:BetaDeathTest.*", ["TypedTest/1", "BetaDeathTest"]))
        self.assertEqual(sum((e[2] for e in entries), []), names)


if __name__ == "__main__":
    unittest.main()
