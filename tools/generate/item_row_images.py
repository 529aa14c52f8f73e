#!/usr/bin/env python3
"""Draws the item rows' popularity bars and star ratings into resources/ as @2x PNGs: pop-bar-N
shows N of five rising bars lit, rating-star-K shows K half stars of five. Run it after changing
a shape; the images are checked in."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from tab_bar_images import png  # noqa: E402

LIT = (0xFB, 0x9A, 0x34)
UNLIT = (0x55, 0x55, 0x55)
BARS = 5


def bars(lit):
    def pixel(x, y):  # 24 x 10: five bars 3 wide, 2 apart, rising from 4 to 10 high
        for i in range(BARS):
            left = i * 5
            top = 10 - (4 + 1.5 * i)
            if left <= x < left + 3 and y >= top:
                return (*(LIT if i < lit else UNLIT), 1.0)
        return (0, 0, 0, 0.0)
    return pixel


def star_hit(x, y, cx, cy, r):
    # Inside the five-pointed star's outline of ten corners (even-odd crossing test).
    corners = []
    for k in range(10):
        radius = r if k % 2 == 0 else r * 0.42
        angle = math.pi * k / 5
        corners.append((cx + radius * math.sin(angle), cy - radius * math.cos(angle)))
    inside = False
    for (x1, y1), (x2, y2) in zip(corners, corners[1:] + corners[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def stars(halves):
    def pixel(x, y):  # 60 x 12: five stars 12 wide
        i = int(x // 12)
        if i > 4 or not star_hit(x, y, i * 12 + 6, 6.5, 5.5):
            return (0, 0, 0, 0.0)
        lit = x < halves * 6
        return (*(LIT if lit else UNLIT), 1.0)
    return pixel


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "resources"
    for n in range(1, BARS + 1):
        png(out / f"pop-bar-{n}@2x.png", 24, 10, bars(n))
    for k in range(1, 11):
        png(out / f"rating-star-{k}@2x.png", 60, 12, stars(k))


if __name__ == "__main__":
    main()
