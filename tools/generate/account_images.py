#!/usr/bin/env python3
"""Draws the consent dialog's and the account card's artwork into resources/ as @2x PNGs: the
check mark, the settings gear, the signed-in avatar placeholder and the call-to-action button's
background. Run it after changing a shape; the images are checked in."""
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from tab_bar_images import png, ring, segment  # noqa: E402

LIGHT_GREY = (0xCC, 0xCC, 0xCC)
WHITE = (0xFF, 0xFF, 0xFF)
AVATAR = (0x8A, 0x8A, 0x8A)
CTA = (0xFB, 0x9A, 0x34)


def check_mark(x, y):  # 16 x 16
    hit = segment(x, y, 3, 8.5, 6.5, 12, 2) or segment(x, y, 6.5, 12, 13, 4, 2)
    return (*LIGHT_GREY, 1.0 if hit else 0.0)


def gear(x, y):  # 50 x 50: a ring with eight teeth, centred
    cx, cy = 25, 25
    r = math.hypot(x - cx, y - cy)
    angle = math.atan2(y - cy, x - cx)
    tooth = r <= 11 and r >= 7 and (math.cos(angle * 8) > 0.3)
    hit = ring(x, y, cx, cy, 6.5, 3) or tooth
    return (*WHITE, 1.0 if hit else 0.0)


def avatar(x, y):  # 65 x 65: a head and shoulders on a grey disc
    cx = 32.5
    disc = math.hypot(x - cx, y - cx) <= 32.5
    head = math.hypot(x - cx, y - 26) <= 11
    shoulders = math.hypot((x - cx) / 1.2, y - 58) <= 20
    if not disc:
        return (0, 0, 0, 0.0)
    return (*(WHITE if head or shoulders else AVATAR), 1.0)


def cta(x, y):  # 40 x 40: a flat fill the button stretches
    return (*CTA, 1.0)


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "resources"
    png(out / "checkMarkLightGray@2x.png", 16, 16, check_mark)
    png(out / "ic_navSettings_Off@2x.png", 50, 50, gear)
    png(out / "ic_SignedIn@2x.png", 65, 65, avatar)
    png(out / "ic_vq_account_cta@2x.png", 40, 40, cta)


if __name__ == "__main__":
    main()
