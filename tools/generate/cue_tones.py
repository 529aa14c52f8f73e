#!/usr/bin/env python3
"""Writes the voice search's cue sounds into resources/: quillo_start.wav (two rising notes,
played when listening for a query begins) and quillo_stop.wav (the same notes falling, played when
it ends). 16 kHz, mono, 16-bit, a quarter of a second each.
   tools/generate/cue_tones.py [RESOURCES_DIR]"""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 16000
NOTE_SECONDS = 0.12
GAP_SECONDS = 0.01
LOW, HIGH = 880.0, 1318.5  # A5 and E6: a fifth apart, clear over speech


def note(frequency):
    count = int(RATE * NOTE_SECONDS)
    fade = int(RATE * 0.01)
    for i in range(count):
        # Fades at both ends keep the cue from clicking.
        envelope = min(1.0, i / fade, (count - i) / fade)
        yield int(9000 * envelope * math.sin(2 * math.pi * frequency * i / RATE))


def cue(frequencies):
    out = []
    for index, frequency in enumerate(frequencies):
        if index:
            out.extend([0] * int(RATE * GAP_SECONDS))
        out.extend(note(frequency))
    return out


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def main(directory):
    write(directory / "quillo_start.wav", cue([LOW, HIGH]))
    write(directory / "quillo_stop.wav", cue([HIGH, LOW]))


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "resources")
