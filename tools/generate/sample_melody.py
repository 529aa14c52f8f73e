#!/usr/bin/env python3
"""Writes resources/samples/melody.wav: four seconds of a plain tune (8 kHz, mono, 16-bit)."""
import math
import struct
import sys
import wave

RATE = 8000
NOTES = [392.0, 440.0, 493.88, 523.25, 587.33, 523.25, 493.88, 440.0]  # eighth notes
NOTE_SECONDS = 0.5


def samples():
    for frequency in NOTES:
        count = int(RATE * NOTE_SECONDS)
        for i in range(count):
            # A short fade at both ends keeps the notes from clicking.
            envelope = min(1.0, i / 200, (count - i) / 200)
            yield int(12000 * envelope * math.sin(2 * math.pi * frequency * i / RATE))


def main(path):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples()))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/samples/melody.wav")
