#!/usr/bin/env python3
"""Draws the bottom tab bar's artwork into resources/ as @2x PNGs: the three tabs' icons (off in
grey, on in the selection orange), the bar's background, the raised Home tab's arc and the
notification dot. Run it after changing a shape; the images are checked in."""
import math
import pathlib
import struct
import sys
import zlib

SCALE = 2
SAMPLES = 4  # per pixel edge, for smooth edges

GREY = (0xBA, 0xBA, 0xBA)
ORANGE = (0xFB, 0x9A, 0x34)
BAR = (0x14, 0x14, 0x14)
DOT = (0xE8, 0x41, 0x2C)


def png(path, width, height, pixel):
    """pixel(x, y) in points -> (r, g, b, a) with coverage sampled over each pixel."""
    w, h = width * SCALE, height * SCALE
    rows = bytearray()
    for py in range(h):
        rows.append(0)
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SCALE
                    y = (py + (sy + 0.5) / SAMPLES) / SCALE
                    r, g, b, a = pixel(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                rows += bytes(round(acc[i] / acc[3]) for i in range(3))
            else:
                rows += b"\0\0\0"
            rows.append(round(alpha * 255))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                     chunk(b"IEND", b""))


def ring(x, y, cx, cy, radius, width):
    return abs(math.hypot(x - cx, y - cy) - radius) <= width / 2


def segment(x, y, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width / 2


def clock(x, y):  # 28 x 28: a clock face with its hands
    return ring(x, y, 14, 14, 10, 2) or segment(x, y, 14, 14, 14, 8, 2) or segment(x, y, 14, 14, 18, 16, 2)


def charts(x, y):  # 28 x 28: three rising bars
    bars = ((5, 16), (12, 10), (19, 5))
    return any(left <= x <= left + 4 and top <= y <= 23 for left, top in bars)


def listen(x, y):  # 34 x 34: a ring round a pulse
    d = math.hypot(x - 17, y - 17)
    return abs(d - 15) <= 1.5 or d <= 5 or abs(d - 9.5) <= 1


def coloured(shape, colour):
    return lambda x, y: colour + (1.0,) if shape(x, y) else (0, 0, 0, 0.0)


def arc(x, y):  # 59 x 70: the raised Home tab, a half disc over the bar's height
    inside = y >= 14 or math.hypot(x - 29.5, y - 29.5) <= 29.5
    return BAR + (0.97,) if inside else (0, 0, 0, 0.0)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    out = root / "resources"
    for name, shape, size in (("History", clock, 28), ("Charts", charts, 28), ("Home", listen, 34)):
        png(out / f"icNav{name}Off@2x.png", size, size, coloured(shape, GREY if name != "Home" else (0xFF, 0xFF, 0xFF)))
        png(out / f"icNav{name}On@2x.png", size, size, coloured(shape, ORANGE))
    png(out / "navBgBar@2x.png", 160, 56, lambda x, y: BAR + (0.97,))
    png(out / "navBarArc@2x.png", 59, 70, arc)
    png(out / "notificationDot@2x.png", 8, 8, coloured(lambda x, y: math.hypot(x - 4, y - 4) <= 4, DOT))


if __name__ == "__main__":
    main()
