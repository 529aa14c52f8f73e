#!/usr/bin/env python3
"""Draws the account-editing screens' artwork as @2x PNGs: the form fields' icons (grey, and
orange for their error forms), the field's check mark, the dialog's check box mark, the
registration buttons, the settings offer's button background and the chevron of the settings'
rows that lead on.

Run from the repository root: python3 tools/artwork/account_editing_images.py resources
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ui_images import disc, png, polygon, render, ring, rounded, segment  # noqa: E402

GREY = (0xBD, 0xBD, 0xBD, 255)
ERROR = (0xF4, 0x51, 0x1E, 255)
GREEN = (0x4C, 0xAF, 0x50, 255)
BLUE = (0x50, 0x90, 0xFC, 255)


def either(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def outline(x0, y0, x1, y1, t):
    outer, inner = rounded(x0, y0, x1, y1, 1.5), rounded(x0 + t, y0 + t, x1 - t, y1 - t, 0.5)
    return lambda x, y: outer(x, y) and not inner(x, y)


# 22-point field icons, drawn as 1.5-point strokes.
ICONS = {
    "ic_profile_name": either(ring(11, 7, 3.5, 1.5),
                              lambda x, y: ring(11, 20, 7, 1.5)(x, y) and y <= 20),
    "ic_password": either(outline(5, 10, 17, 19, 1.5),
                          lambda x, y: ring(11, 10, 4, 1.5)(x, y) and y <= 10),
    "ic_email": either(outline(3, 6, 19, 16, 1.5), segment(3.5, 6.5, 11, 12, 1.5), segment(11, 12, 18.5, 6.5, 1.5)),
    "ic_profile_zipcode": either(ring(11, 8.5, 3, 1.5), polygon([(6.5, 11), (15.5, 11), (11, 19.5)])),
    "ic_profile_age": either(outline(4, 5, 18, 18, 1.5), segment(4, 9, 18, 9, 1.5), segment(7.5, 3, 7.5, 6, 1.5),
                             segment(14.5, 3, 14.5, 6, 1.5)),
    "ic_profile_gender": either(ring(9, 13, 4.5, 1.5), segment(12.5, 9.5, 17, 5, 1.5), segment(13.5, 5, 17, 5, 1.5),
                                segment(17, 5, 17, 8.5, 1.5)),
    "ic_profile_info": either(ring(11, 11, 7.5, 1.5), segment(11, 10, 11, 15.5, 1.5), disc(11, 7, 1)),
}


def images():
    for name, shape in ICONS.items():
        yield name, (22, [(shape, GREY)])
        yield name + "_error", (22, [(shape, ERROR)])
    yield "icon-textfield-confirmed", (20, [(either(segment(4, 10.5, 8, 14.5, 2), segment(8, 14.5, 16, 5.5, 2)), GREEN)])
    yield "ios7_chevron", ((9, 14), [(either(segment(2, 2, 7, 7, 1.6), segment(7, 7, 2, 12, 1.6)), (0x8E, 0x8E, 0x93, 255))])
    yield "checkMark", (14, [(either(segment(2.5, 7, 5.5, 10.5, 2), segment(5.5, 10.5, 11.5, 3.5, 2)), BLUE)])
    for name, fill, edge in (("bttn-reg-silver", (0x9E, 0x9E, 0x9E, 255), (0xD0, 0xD0, 0xD0, 255)),
                             ("bttn-reg-silver-pressed", (0x6D, 0x6D, 0x6D, 255), (0xA0, 0xA0, 0xA0, 255)),
                             ("bttn-reg-signin", (0xFF, 0x8F, 0x1F, 255), (0xFF, 0xB3, 0x66, 255)),
                             ("bttn-reg-signin-pressed", (0xC8, 0x6A, 0x0E, 255), (0xE0, 0x8A, 0x3A, 255))):
        yield name, ((280, 44), [(rounded(0, 0, 280, 44, 4), edge), (rounded(1, 1, 279, 43, 3.5), fill)])
    for name, fill, edge in (("ios7_bttn-settings-create-pressed", (0x1E, 0x1E, 0x1E, 255), (0x5A, 0x5A, 0x5A, 255)),
                             ("ios7_bttn-settings-create", (0x4A, 0x4A, 0x4A, 255), (0x7A, 0x7A, 0x7A, 255))):
        yield name, ((12, 30), [(rounded(0, 0, 12, 30, 3), edge), (rounded(1, 1, 11, 29, 2.5), fill)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for name, (size, layers) in images():
        nw, nh, pixels = render(size, layers)
        png(f"{out}/{name}@2x.png", nw, nh, pixels)


if __name__ == "__main__":
    main()
