#!/usr/bin/env python3
"""Draws the local service's album covers and artist picture into resources/service/images/ as
130-pixel PNGs: a moonlit sea, a sunset over water, a pine forest and a portrait, each a small
picture a user takes for artwork; and the account cards' backgrounds, plain diagonal blends that
keep their white text legible. Also the ad server's tile creative, resources/service/ads/serve/
rock-tile.png: a lit stage over a crowd with its words set by ImageMagick's convert. Run it after
changing a picture; the images are checked in."""
import math
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from tab_bar_images import png  # noqa: E402

SIZE = 65  # points: 130 pixels at two pixels a point


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def sea(x, y):
    horizon = 40
    if y < horizon:
        colour = mix((12, 24, 58), (44, 86, 140), y / horizon)
        if math.hypot(x - 45, y - 17) <= 8:
            colour = (236, 232, 212)
        elif math.hypot(x - 45, y - 17) <= 11:
            colour = mix(colour, (236, 232, 212), 0.25)
    else:
        colour = mix((28, 66, 118), (8, 22, 48), (y - horizon) / (SIZE - horizon))
        for row, amplitude in ((46, 1.2), (53, 1.6), (60, 2.0)):
            if abs(y - (row + amplitude * math.sin(x / 3.2 + row))) < 0.6:
                colour = mix(colour, (150, 190, 225), 0.7)
        if abs(x - 45) < 3 - (y - horizon) / 10 and int(y) % 3 == 0:
            colour = mix(colour, (236, 232, 212), 0.6)  # the moon's path on the water
    return (*colour, 1.0)


def dusk(x, y):
    horizon = 42
    if y < horizon:
        colour = mix((250, 164, 70), (150, 52, 110), 1 - y / horizon)
        if math.hypot(x - 32.5, y - horizon) <= 15:
            colour = mix((255, 226, 120), (252, 140, 60), math.hypot(x - 32.5, y - horizon) / 15)
    else:
        colour = mix((88, 30, 86), (36, 14, 46), (y - horizon) / (SIZE - horizon))
        half = 13 - (y - horizon) * 0.45
        if abs(x - 32.5) < half and int(y) % 3 != 0:
            colour = mix(colour, (252, 170, 80), 0.55)  # the sun's glare on the water
    return (*colour, 1.0)


def forest(x, y):
    colour = mix((214, 236, 200), (96, 160, 110), y / SIZE)
    if math.hypot(x - 48, y - 14) <= 6:
        colour = (250, 240, 200)
    for cx, top, width, shade in ((14, 18, 12, (30, 90, 56)), (50, 24, 11, (30, 90, 56)), (31, 10, 15, (18, 64, 40))):
        if top <= y <= 56 and abs(x - cx) <= (y - top) / (56 - top) * width:
            colour = shade
        if 56 < y <= 61 and abs(x - cx) <= 1.6:
            colour = (70, 44, 30)
    if y > 60:
        colour = (24, 58, 36)
    return (*colour, 1.0)


def portrait(x, y):
    colour = mix((232, 170, 70), (190, 98, 40), math.hypot(x - 20, y - 10) / 70)
    head = math.hypot((x - 32.5) / 10.5, (y - 25) / 12.5) <= 1
    shoulders = y >= 44 and math.hypot((x - 32.5) / 24, (y - 66) / 22) <= 1
    neck = 34 <= y <= 46 and abs(x - 32.5) <= 5
    if head or shoulders or neck:
        colour = (46, 28, 24)
    return (*colour, 1.0)


def blend(start, end):
    def pixel(x, y):
        return (*mix(start, end, (x + y) / (2 * SIZE)), 1.0)
    return pixel


TILE = (300, 250)  # points: a medium rectangle ad


def stage(x, y):
    colour = mix((27, 54, 110), (8, 10, 24), y / TILE[1])
    for source, spread, light in ((60, 0.32, (232, 163, 61)), (150, 0.22, (255, 244, 220)), (240, 0.32, (232, 163, 61))):
        reach = abs(x - source) / max(1.0, y * spread + 6)
        if reach < 1:
            colour = mix(colour, light, 0.5 * (1 - reach) * (1 - y / TILE[1]))
    crowd = TILE[1] - 34 - 6 * math.sin(x / 9) - 4 * math.sin(x / 4.3 + 1)
    if y > crowd:
        colour = (6, 6, 12)
    return (*colour, 1.0)


def tile(path):
    png(path, TILE[0], TILE[1], stage)
    words = [("DejaVu-Sans-Bold", 44, "white", "+28+40", "Rock this weekend"),
             ("DejaVu-Sans", 26, "#f2f2f2", "+28+104", "Three nights live at the harbour")]
    command = ["convert", str(path)]
    for font, size, fill, at, text in words:
        command += ["-font", font, "-pointsize", str(size), "-fill", fill, "-gravity", "northwest", "-annotate", at, text]
    command += ["-fill", "#e8a33d", "-draw", "roundrectangle 28,170 268,234 32,32",
                "-font", "DejaVu-Sans-Bold", "-pointsize", "26", "-fill", "#151515", "-annotate", "+46+184", "Find out more",
                str(path)]
    subprocess.run(command, check=True)


def main():
    root = pathlib.Path(__file__).resolve().parents[2] / "resources" / "service"
    out = root / "images"
    pictures = (("album_sea", sea), ("album_dusk", dusk), ("album_forest", forest), ("artist_okra", portrait),
                ("card_green", blend((90, 180, 90), (20, 70, 40))), ("card_dusk", blend((230, 120, 60), (91, 30, 119))),
                ("card_sea", blend((40, 150, 200), (20, 40, 90))))
    for name, picture in pictures:
        png(out / f"{name}.png", SIZE, SIZE, picture)
    tile(root / "ads" / "serve" / "rock-tile.png")


if __name__ == "__main__":
    main()
