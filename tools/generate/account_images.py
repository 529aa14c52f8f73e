#!/usr/bin/env python3
"""Draws the consent dialog's, the account card's and the account screens' artwork into resources/
as @2x PNGs: the check mark, the settings gear, the signed-in avatar placeholder, the
call-to-action button's background, the input fields' icons, the password reveal buttons and the
close button. Run it after changing a shape; the images are checked in."""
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


def field_person(x, y):  # 32 x 40: head and shoulders, centred at x 20
    head = ring(x, y, 20, 16, 3.5, 1.5)
    shoulders = abs(math.hypot((x - 20) / 1.3, y - 29) - 6.5) <= 0.75 and y <= 29
    return (*LIGHT_GREY, 1.0 if head or shoulders else 0.0)


def field_envelope(x, y):  # 32 x 40: an envelope, centred at x 20
    inside = 12 <= x <= 28 and 14 <= y <= 26
    edge = inside and (x <= 12.75 or x >= 27.25 or y <= 14.75 or y >= 25.25)
    flap = segment(x, y, 12.5, 14.5, 20, 21, 1.5) or segment(x, y, 20, 21, 27.5, 14.5, 1.5)
    return (*LIGHT_GREY, 1.0 if edge or flap else 0.0)


def field_lock(x, y):  # 32 x 40: a padlock, centred at x 20
    body = 13 <= x <= 27 and 19 <= y <= 28
    shackle = abs(math.hypot(x - 20, y - 19) - 4.5) <= 0.75 and y <= 19
    return (*LIGHT_GREY, 1.0 if body or shackle else 0.0)


def eye(x, y, slashed):  # 40 x 40: an eye, with a slash while the password shows
    outline = abs(math.hypot((x - 20) / 1.6, y - 20) - 5) <= 0.6
    pupil = math.hypot(x - 20, y - 20) <= 2.5
    slash = slashed and segment(x, y, 12, 28, 28, 12, 1.5)
    return (*LIGHT_GREY, 1.0 if outline or pupil or slash else 0.0)


def close_x(x, y):  # 22 x 22: a cross, grey to show on light bars and dark pages alike
    hit = segment(x, y, 5, 5, 17, 17, 2) or segment(x, y, 17, 5, 5, 17, 2)
    return (*AVATAR, 1.0 if hit else 0.0)


def main():
    out = pathlib.Path(__file__).resolve().parents[2] / "resources"
    png(out / "checkMarkLightGray@2x.png", 16, 16, check_mark)
    png(out / "ic_navSettings_Off@2x.png", 50, 50, gear)
    png(out / "ic_SignedIn@2x.png", 65, 65, avatar)
    png(out / "ic_vq_account_cta@2x.png", 40, 40, cta)
    png(out / "icNameField@2x.png", 32, 40, field_person)
    png(out / "icEmailField@2x.png", 32, 40, field_envelope)
    png(out / "icPasswordField@2x.png", 32, 40, field_lock)
    png(out / "icPasswordReveal@2x.png", 40, 40, lambda x, y: eye(x, y, False))
    png(out / "icPasswordHide@2x.png", 40, 40, lambda x, y: eye(x, y, True))
    png(out / "icon-navigationbar-x@2x.png", 22, 22, close_x)


if __name__ == "__main__":
    main()
