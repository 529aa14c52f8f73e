#!/usr/bin/python3
"""Writes the spotter test's recordings, with held-out voices only:
tests/fixtures/audio/wake-phrases.flac (the phrase over silence and over noise or music),
wake-phrases.txt (start and end of each phrase in s, one phrase a line) and
wake-other-speech.flac (a minute of other speech and near misses, no phrase) and
wake-question.flac (the phrase, then a question, over silence).

Usage: make_fixtures.py
"""
import ctypes
import ctypes.util
import json
import os
import sys
import tempfile

import numpy as np

import make_data

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "tests", "fixtures", "audio")

SFM_WRITE = 0x20
SF_FORMAT_FLAC = 0x170000
SF_FORMAT_PCM_16 = 0x0002


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def write_flac(path, samples):
    lib = ctypes.CDLL(ctypes.util.find_library("sndfile") or "libsndfile.so.1")
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_write_short.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo(0, make_data.RATE, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0, 0)
    handle = lib.sf_open(path.encode(), SFM_WRITE, ctypes.byref(info))
    if not handle:
        sys.exit(f"cannot write {path}")
    data = np.ascontiguousarray(samples, np.int16)
    lib.sf_write_short(handle, data.ctypes.data, len(data))
    lib.sf_close(handle)


def stream(name, seconds, mix, beds, seed, folder):
    make_data.make_stream((name, seconds, "heldout", mix, beds, seed, folder))
    samples = np.fromfile(os.path.join(folder, name + ".raw"), "<i2")
    with open(os.path.join(folder, name + ".json")) as f:
        return samples, json.load(f)["phrases"]


def main():
    with tempfile.TemporaryDirectory() as folder:
        clean, clean_phrases = stream("clean", 16, {"phrase": 1}, "clean", 5101, folder)
        noisy, noisy_phrases = stream("noisy", 16, {"phrase": 1}, "noisy", 5102, folder)
        other, _ = stream("other", 60, {"near": 1, "sentence": 2}, "other", 5106, folder)
        question, _ = stream("question", 6, {"phrase+question": 1}, "clean", 5105, folder)
    offset = len(clean) / make_data.RATE
    write_flac(os.path.join(OUT, "wake-phrases.flac"), np.concatenate([clean, noisy]))
    with open(os.path.join(OUT, "wake-phrases.txt"), "w") as f:
        for start, end in clean_phrases + [(s + offset, e + offset) for s, e in noisy_phrases]:
            f.write(f"{start:.3f} {end:.3f}\n")
    write_flac(os.path.join(OUT, "wake-other-speech.flac"), other)
    write_flac(os.path.join(OUT, "wake-question.flac"), question)


if __name__ == "__main__":
    sys.exit(main())
