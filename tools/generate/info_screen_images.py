#!/usr/bin/env python3
"""Draws the info screens' artwork into resources/ as @2x PNGs: the dark artwork placeholder, the
disclosure arrow, the company footer's logo and icon row, the store button and the results page's
magnifying glass. Run it after changing a shape; the images are checked in."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from tab_bar_images import png, ring, segment  # noqa: E402

DARK = (0x1C, 0x1C, 0x1E)
MID = (0x3A, 0x3A, 0x3C)
WHITE = (0xFF, 0xFF, 0xFF)
ORANGE = (0xFB, 0x9A, 0x34)
GREY = (0x99, 0x99, 0x99)


def placeholder(x, y):  # 100 x 100: a record on a dark square
    r = math.hypot(x - 50, y - 50)
    if r <= 30 and r > 6:
        return (*MID, 1.0)
    return (*DARK, 1.0)


def disclosure(x, y):  # 9 x 14: a chevron pointing right
    hit = segment(x, y, 2, 2, 7, 7, 2) or segment(x, y, 7, 7, 2, 12, 2)
    return (*WHITE, 1.0 if hit else 0.0)


def logo(x, y):  # 150 x 40: a rounded orange bar with a ring
    inside = 8 <= y <= 32 and 4 <= x <= 146 and (min(x - 4, 146 - x) >= 12 or math.hypot(
        min(abs(x - 16), abs(x - 134)), y - 20) <= 12)
    if ring(x, y, 20, 20, 7, 3):
        return (*WHITE, 1.0)
    return (*ORANGE, 1.0 if inside else 0.0)


def icons(x, y):  # 76 x 14: four small discs
    for i in range(4):
        if math.hypot(x - (10 + 19 * i), y - 7) <= 6:
            return (*GREY, 1.0)
    return (0, 0, 0, 0.0)


def store(x, y):  # 100 x 50: an outlined, rounded button with a bag
    edge = abs(min(x - 6, 94 - x, y - 10, 40 - y)) <= 1 and 6 <= x <= 94 and 10 <= y <= 40
    bag = segment(x, y, 40, 20, 60, 20, 2) or segment(x, y, 40, 20, 42, 32, 2) or segment(
        x, y, 60, 20, 58, 32, 2) or segment(x, y, 42, 32, 58, 32, 2)
    return (*WHITE, 1.0 if edge or bag else 0.0)


def magnifier(x, y):  # 44 x 44: a lens and its handle
    hit = ring(x, y, 19, 19, 8, 2.5) or segment(x, y, 25, 25, 31, 31, 3)
    return (*WHITE, 1.0 if hit else 0.0)


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "resources"
    png(out / "no_album_art_dark@2x.png", 100, 100, placeholder)
    png(out / "disclosureDefault@2x.png", 9, 14, disclosure)
    png(out / "welcome-logo-vq@2x.png", 150, 40, logo)
    png(out / "ios7_footer-icons@2x.png", 76, 14, icons)
    png(out / "ToolbarActionButtonITunesBuy@2x.png", 100, 50, store)
    png(out / "ic_play_nav_magnifying_glass@2x.png", 44, 44, magnifier)


if __name__ == "__main__":
    main()
