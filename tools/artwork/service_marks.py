#!/usr/bin/env python3
"""Draws the 40-point marks beside each player in the playlist-service and full-song choosers as
@2x PNGs: our own simple marks in each service's colour (a round mark with three bars, a rounded
square with a note, a rounded box with a play triangle) and the app's orange for previews; the
unavailable service's mark in greys. The settings' rows show the same marks at 29 points.

Run from the repository root: python3 tools/artwork/service_marks.py resources
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from ui_images import disc, png, polygon, render, ring, rounded, segment  # noqa: E402

WHITE = (255, 255, 255, 255)
DARK = (25, 20, 20, 255)


def bars(colour, ink):
    return [(disc(20, 20, 18), colour),
            (segment(10, 15, 30, 17, 3.2), ink),
            (segment(11.5, 21, 28, 22.5, 2.7), ink),
            (segment(13, 26.5, 26, 27.8, 2.3), ink)]


def marks():
    yield "ic_popup_notification_spotify", (40, bars((30, 215, 96, 255), DARK))
    yield "ic_popup_notification_spotify_disabled", (40, bars((96, 96, 96, 255), (45, 45, 45, 255)))
    yield "ic_popup_notification_applemusic", (40, [(rounded(2, 2, 38, 38, 9), (250, 45, 85, 255)),
                                                    (disc(15, 27.5, 4.2), WHITE),
                                                    (segment(18.4, 27.5, 18.4, 10.5, 2.4), WHITE),
                                                    (segment(18.4, 10.8, 28, 8.6, 3), WHITE),
                                                    (segment(27.5, 9, 27.5, 13, 2.2), WHITE)])
    yield "ic_popup_notification_youtube", (40, [(rounded(2, 8, 38, 32, 7), (230, 33, 23, 255)),
                                                 (polygon([(16, 13.5), (27, 20), (16, 26.5)]), WHITE)])
    yield "ic_popup_notification_preview", (40, [(disc(20, 20, 18), (247, 160, 30, 255)),
                                                 (ring(20, 20, 13, 1.6), WHITE),
                                                 (polygon([(16.5, 13.5), (27, 20), (16.5, 26.5)]), WHITE)])


def scaled(size, layers):
    k = size / 40
    return size, [(lambda x, y, inside=inside: inside(x / k, y / k), colour) for inside, colour in layers]


def settings_marks():
    chooser = {name: layers for name, (_, layers) in marks()}
    for name, mark in (("ic_settings_spotify_connected", "spotify"), ("ic_settings_spotify_not_connected", "spotify_disabled"),
                       ("ic_settings_applemusic_connected", "applemusic"), ("ic_settings_youtube_connected", "youtube"),
                       ("ic_settings_preview_connected", "preview")):
        yield name, scaled(29, chooser["ic_popup_notification_" + mark])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    for name, (size, layers) in [*marks(), *settings_marks()]:
        nw, nh, pixels = render(size, layers)
        png(f"{out}/{name}@2x.png", nw, nh, pixels)


if __name__ == "__main__":
    main()
