#!/ usr / bin / env python3
"""Draws the application's small bundle images (spinners, task icons) as @2x PNGs.

Run from the repository root: python3 tools/artwork/ui_images.py resources [NAME ...]
(names: draw only those).
The shapes are simple on purpose: a ring with a gap for spinners, marks and letters for icons.
"""
import math
import struct
import sys
import zlib

SS = 4  # samples per pixel along each axis


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(size_pt, layers):
    """size_pt: points, or (width, height); layers: list of (inside(x, y) -> bool, (r, g, b, a)),
    drawn in order."""
    w_pt, h_pt = size_pt if isinstance(size_pt, tuple) else (size_pt, size_pt)
    nw, nh = w_pt * 2, h_pt * 2
    out = []
    for py in range(nh):
        for px in range(nw):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / 2
                    y = (py + (sy + 0.5) / SS) / 2
                    c = [0.0, 0.0, 0.0, 0.0]
                    for inside, col in layers:
                        if inside(x, y):
                            a = col[3] / 255
                            c = [col[0] / 255 * a + c[0] * (1 - a), col[1] / 255 * a + c[1] * (1 - a),
                                 col[2] / 255 * a + c[2] * (1 - a), a + c[3] * (1 - a)]
                    acc = [acc[i] + c[i] for i in range(4)]
            a = acc[3] / (SS * SS)
            if a <= 0:
                out += [0, 0, 0, 0]
            else:
                out += [round(acc[i] / (SS * SS) / a * 255) for i in range(3)] + [round(a * 255)]
    return nw, nh, out


def ring(cx, cy, r, t, gap_from=None, gap_to=None):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > t / 2:
            return False
        if gap_from is None:
            return True
        ang = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return not (gap_from <= ang <= gap_to)
    return inside


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def segment(ax, ay, bx, by, t):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        k = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - k * dx, y - ay - k * dy) <= t / 2
    return inside


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        qx = max(x0 + r - x, 0, x - (x1 - r))
        qy = max(y0 + r - y, 0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and math.hypot(qx, qy) <= r
    return inside


def polygon(points):
    def inside(x, y):
        c = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                c = not c
            j = i
        return c
    return inside


def star(cx, cy, r):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = math.radians(-90 + i * 36)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def outline_star(cx, cy, r, t):
    outer, inner = star(cx, cy, r), star(cx, cy, r - t * 1.6)
    return lambda x, y: outer(x, y) and not inner(x, y)


WHITE = (255, 255, 255, 255)


def spinner(size, colour=WHITE):
    c = size / 2
    return size, [(ring(c, c, c - size * 0.1, size * 0.12, 300, 360), colour),
                  (disc(c + (c - size * 0.1), c, size * 0.09), colour)]


def images():
    yield "ios7_ic-sync-rotating-big", spinner(40)
    yield "ios7_ic-sync-rotating-medium", spinner(30)
    yield "ios7_ic-sync-rotating-small", spinner(20)
    yield "ios7_ic-navbar-sync", spinner(22)
    yield "ios7_ic-loading-rotating-small", spinner(20)
    yield "ios7_ic-loading-rotating-medium", spinner(40)
    yield "ic_player_buffering_large", spinner(44)
    yield "ic_player_buffering_medium", spinner(32)
    yield "ic_player_buffering_small", spinner(22)
    yield "ios7_ic-loading-success-medium", (40, [(ring(20, 20, 17, 3), WHITE),
                                                  (segment(11, 21, 17, 27, 3.2), WHITE),
                                                  (segment(17, 27, 29, 14, 3.2), WHITE)])
    yield "ios7_ic-loading-success", (20, [(disc(10, 10, 9), (76, 175, 80, 255)),
                                          (segment(5.5, 10.5, 8.5, 13.5, 1.8), WHITE),
                                          (segment(8.5, 13.5, 14.5, 7, 1.8), WHITE)])
    yield "ios7_ic-loading-error", (20, [(disc(10, 10, 9), (229, 57, 53, 255)),
                                        (segment(6.5, 6.5, 13.5, 13.5, 1.8), WHITE),
                                        (segment(13.5, 6.5, 6.5, 13.5, 1.8), WHITE)])
    yield "ios7_ic-auto-fb", (20, [(rounded(1, 1, 19, 19, 3.5), (59, 89, 152, 255)),
                                  (segment(12, 7, 12, 18, 2.4), WHITE),
                                  (segment(12, 7, 15, 5, 2.2), WHITE),
                                  (segment(9, 11, 15, 11, 1.8), WHITE)])
    yield "ios7_ic-auto-tw", (20, [(disc(10, 10, 9), (29, 161, 242, 255)),
                                  (disc(10.5, 10.5, 4), WHITE), (disc(7.5, 9, 2.6), WHITE)])
    yield "ic_toast_spotify_small", (20, [(disc(10, 10, 9), (30, 215, 96, 255)),
                                         (segment(5.5, 7.5, 14.5, 8.5, 1.7), (25, 20, 20, 255)),
                                         (segment(6, 10.5, 13.5, 11.3, 1.4), (25, 20, 20, 255)),
                                         (segment(6.5, 13.3, 12.5, 13.9, 1.2), (25, 20, 20, 255))])
    yield "ic_apple_music_toast", (20, [(rounded(1, 1, 19, 19, 4.5), (250, 45, 85, 255)),
                                       (disc(7.5, 14, 2.3), WHITE), (segment(9.3, 14, 9.3, 5.5, 1.3), WHITE),
                                       (segment(9.3, 5.5, 14.5, 4.5, 1.6), WHITE)])
    yield "ic_toast_snapchat", (20, [(rounded(1, 1, 19, 19, 4.5), (255, 252, 0, 255)),
                                    (disc(10, 9, 4.5), WHITE), (rounded(5.5, 9, 14.5, 15, 2), WHITE)])
    yield "ToolbarActionButtonBookmarkActive", (20, [(star(10, 10.5, 9), (255, 193, 7, 255))])
    yield "ToolbarActionButtonBookmark", (20, [(outline_star(10, 10.5, 9, 1.4), WHITE)])
    yield from toolbar_images()
    yield from placeholder_images()
    yield from popover_images()
    yield from lyrics_images()
    yield from map_images()
    yield from listening_images()
    yield from strip_images()
    yield from tip_arrow_images()
    yield from player_control_images()
    yield from full_screen_player_images()
    yield from mini_player_tutorial_images()
    yield from video_callout_images()
    yield from social_feed_images()
    yield from connect_prompt_images()
    yield from web_ad_header_images()
    yield from permission_images()


def web_ad_header_images():
    """The web ad page's 44-point header in the navigation bar's grey: its tile (a darker rule at
    the bottom) and the done button's plate, a lighter rounded key inside the left margin."""
    bar, rule = (46, 46, 46, 255), (20, 20, 20, 255)
    yield "web-topbar-background", ((4, 44), [(lambda x, y: True, bar), (lambda x, y: y >= 43.5, rule)])
    yield "button-header-margin", ((64, 44), [(rounded(8, 8, 58, 36, 6), (70, 70, 70, 255))])


def connect_prompt_images():
    """The streaming services' connect prompts, 64 points: the subscription service's note on its
    pink square, the streaming service's three bars on its green disc, and the own account's head
    and shoulders in white (drawn in the prompt's tint)."""
    yield "ic_popup_banner_connect_apple_music", (64, [(rounded(4, 4, 60, 60, 13), (250, 45, 85, 255)),
                                                       (disc(24, 44, 7), WHITE), (segment(29.5, 44, 29.5, 18, 3.6), WHITE),
                                                       (segment(29.5, 18, 44, 15, 4.4), WHITE),
                                                       (disc(41.5, 40, 6), WHITE), (segment(46, 40, 46, 15, 3.6), WHITE)])
    dark = (25, 20, 20, 255)
    yield "ic_connect_spotify_big", (64, [(disc(32, 32, 28), (30, 215, 96, 255)),
                                          (segment(16, 24, 47, 27, 5), dark),
                                          (segment(18, 33, 44, 35.5, 4.2), dark),
                                          (segment(20, 41.5, 41, 43.5, 3.6), dark)])
    yield "ios7_tk-account-varnello", (48, [(disc(24, 17, 9), WHITE), (rounded(9, 30, 39, 48, 9), WHITE)])


def social_feed_images():
    """The artist social card: an 11-point dot per network before each post, and the title row's
    tab marks (white on the tab's own colour): a lower-case f and a small bird of two strokes."""
    blue, sky = (59, 89, 152, 255), (29, 161, 242, 255)
    yield "social-dot-facebook", (11, [(disc(5.5, 5.5, 5), blue)])
    yield "social-dot-twitter", (11, [(disc(5.5, 5.5, 5), sky)])
    yield "social-icon-facebook-artist-social-feed-title-row", (
        (20, 20), [(segment(11, 6, 11, 17, 2), WHITE), (ring(14, 6, 3, 2, 0, 180), WHITE), (segment(8, 10.5, 14, 10.5, 2), WHITE)])
    yield "social-icon-small-twitter", (
        (20, 20), [(disc(10, 11, 4.5), WHITE), (disc(13.5, 7.5, 2.5), WHITE), (polygon([(3, 8), (9, 10), (6, 14)]), WHITE),
                   (polygon([(15, 6), (18, 5), (16, 8)]), WHITE)])


def full_screen_player_images():
    """The full-screen player's 44-point controls: plain white marks (chevron down, dots, list,
    arrows out, skip triangles with a bar, play, two bars, a microphone, a screen with a
    triangle, loop and shuffle arrows), its scrub handle, and its lyrics panel's tile and tag."""
    t = 2.0
    dim = (204, 204, 204, 255)

    def tri(x0, x1, cy, h):
        return polygon([(x0, cy - h), (x1, cy), (x0, cy + h)])

    yield "ic_btn_player_close", (44, [(segment(14, 18, 22, 26, t), WHITE), (segment(22, 26, 30, 18, t), WHITE)])
    yield "ic_btn_player_more", (44, [(disc(22, 14, 2), WHITE), (disc(22, 22, 2), WHITE), (disc(22, 30, 2), WHITE)])
    yield "ic_btn_player_queue", (44, [(segment(13, 15, 31, 15, t), WHITE), (segment(13, 22, 31, 22, t), WHITE),
                                      (segment(13, 29, 25, 29, t), WHITE)])
    yield "ic_btn_player_expand", (44, [(segment(13, 31, 31, 13, t), WHITE), (segment(31, 13, 24, 13, t), WHITE),
                                       (segment(31, 13, 31, 20, t), WHITE), (segment(13, 31, 20, 31, t), WHITE),
                                       (segment(13, 31, 13, 24, t), WHITE)])
    yield "ic_btn_player_previous", (44, [(polygon([(30, 13), (16, 22), (30, 31)]), WHITE), (segment(14, 13, 14, 31, t), WHITE)])
    yield "ic_btn_player_next", (44, [(tri(14, 28, 22, 9), WHITE), (segment(30, 13, 30, 31, t), WHITE)])
    yield "ic_btn_player_play", (44, [(ring(22, 22, 20, 1.5), WHITE), (tri(17, 31, 22, 8), WHITE)])
    yield "ic_btn_player_pause", (44, [(ring(22, 22, 20, 1.5), WHITE), (rounded(15, 14, 20, 30, 1), WHITE),
                                      (rounded(24, 14, 29, 30, 1), WHITE)])
    yield "ic_btn_player_quillo", (44, [(rounded(18, 10, 26, 25, 4), WHITE), (segment(22, 29, 22, 33, t), WHITE),
                                       (lambda x, y: ring(22, 20, 8, t)(x, y) and y > 20, WHITE)])
    yield "ic_player_airplay_default", (44, [(lambda x, y: rounded(11, 12, 33, 28, 2)(x, y) and
                                              not rounded(13, 14, 31, 26, 1)(x, y), WHITE),
                                             (polygon([(22, 24), (29, 33), (15, 33)]), WHITE)])
    yield "ic_player_airplay_enabled", (44, [(lambda x, y: rounded(11, 12, 33, 28, 2)(x, y) and
                                              not rounded(13, 14, 31, 26, 1)(x, y), (251, 97, 52, 255)),
                                             (polygon([(22, 24), (29, 33), (15, 33)]), (251, 97, 52, 255))])
    for name, colour in (("repeat_off", dim), ("repeat_on", WHITE)):
        yield f"ic_btn_player_{name}", (44, [(lambda x, y: ring(22, 22, 9, t)(x, y) and not (x > 24 and y < 16), colour),
                                            (polygon([(24, 9), (30, 13), (24, 17)]), colour)])
    yield "ic_btn_player_repeat_loop1_on", (44, [(lambda x, y: ring(22, 22, 9, t)(x, y) and not (x > 24 and y < 16), WHITE),
                                           (polygon([(24, 9), (30, 13), (24, 17)]), WHITE), (segment(22, 18, 22, 26, 1.6), WHITE)])
    yield "ic_btn_player_shuffle_on", (44, [(segment(12, 16, 30, 28, t), WHITE), (segment(12, 28, 30, 16, t), WHITE),
                                           (polygon([(29, 12), (34, 16), (29, 20)]), WHITE),
                                           (polygon([(29, 24), (34, 28), (29, 32)]), WHITE)])
    yield "ic_btn_player_handle", (16, [(disc(8, 8, 7), WHITE)])
    # The landscape player's overlay: a larger play and pause, and arrows in to collapse.
    yield "ic_btn_player_play_big", (44, [(ring(22, 22, 21, 2), WHITE), (tri(16, 33, 22, 10), WHITE)])
    yield "ic_btn_player_pause_big", (44, [(ring(22, 22, 21, 2), WHITE), (rounded(14, 12, 20, 32, 1), WHITE),
                                          (rounded(24, 12, 30, 32, 1), WHITE)])
    yield "ic_btn_player_expand_in", (44, [(segment(13, 31, 20, 24, t), WHITE), (segment(20, 24, 14, 24, t), WHITE),
                                          (segment(20, 24, 20, 30, t), WHITE), (segment(31, 13, 24, 20, t), WHITE),
                                          (segment(24, 20, 30, 20, t), WHITE), (segment(24, 20, 24, 14, t), WHITE)])
    # The video-service offer's toast: a red rounded screen with a play triangle; a confirming tick.
    yield "icBtnNavYoutube", (24, [(rounded(2, 5, 22, 19, 4), (230, 33, 23, 255)), (tri(10, 16, 12, 3.5), WHITE)])
    yield "icAlertConfirm", (24, [(disc(12, 12, 11), (76, 175, 80, 255)), (segment(7, 12.5, 10.5, 16, 2.2), WHITE),
                                  (segment(10.5, 16, 17, 8.5, 2.2), WHITE)])
    yield "lyrics-bg", ((40, 40), [(rounded(0, 0, 40, 40, 6), (20, 20, 20, 200))])
    orange = (251, 152, 52, 255)
    yield "ic_versefall_tag", ((64, 16), [(rounded(0.5, 0.5, 63.5, 15.5, 7.5), orange)] +
                               [(segment(24 + 4 * i, 8 - h, 24 + 4 * i, 8 + h, 2), (13, 14, 15, 255))
                                for i, h in enumerate((2, 4, 5, 3, 4))])


def toolbar_images():
    """The header toolbar's share (a tray with an arrow up) and basic play (a triangle in a ring)."""
    yield "ToolbarActionButtonShare", (20, [(segment(4, 9, 4, 18, 1.4), WHITE), (segment(4, 18, 16, 18, 1.4), WHITE),
                                           (segment(16, 18, 16, 9, 1.4), WHITE), (segment(10, 2, 10, 13, 1.4), WHITE),
                                           (segment(10, 2, 6.5, 5.5, 1.4), WHITE), (segment(10, 2, 13.5, 5.5, 1.4), WHITE)])
    yield "playButtonWithProgressRing", (50, [(ring(25, 25, 22, 2), WHITE),
                                              (polygon([(20, 15), (35, 25), (20, 35)]), WHITE)])


def placeholder_images():
    """Grey stand-ins shown until a card's picture loads: a record, a head and shoulders, a radio."""
    grey, light = (58, 58, 60, 255), (120, 120, 124, 255)
    yield "ios7_no-album-art-cardalbum", (48, [(rounded(0, 0, 48, 48, 2), grey), (ring(24, 24, 14, 3), light),
                                               (disc(24, 24, 3), light)])
    yield "ios7_no-artist-image-big-cardartist-big", (100, [(rounded(0, 0, 100, 100, 2), grey), (disc(50, 38, 17), light),
                                                            (disc(50, 92, 32), light)])
    dark, dim = (34, 34, 34, 255), (90, 90, 94, 255)
    yield "ios7_no_user_image_dark", (54, [(rounded(0, 0, 54, 54, 2), dark), (disc(27, 21, 9), dim),
                                           (disc(27, 50, 17), dim)])
    yield "ios7_no_album_art_dark_row", (54, [(rounded(0, 0, 54, 54, 2), dark), (ring(27, 27, 16, 3), dim),
                                              (disc(27, 27, 3), dim)])
    yield "ios7_no-radio-image-cardradio", (60, [(rounded(0, 0, 60, 60, 2), grey), (rounded(12, 22, 48, 46, 4), light),
                                                 (segment(20, 21, 40, 11, 2), light), (disc(38, 34, 6), grey)])


def popover_images():
    """White masks the popover tints: a rounded body leaving 13 points on the arrow's side,
    corner variants with the arrow drawn at that corner; the arrows alone as 26 x 13 triangles."""
    size, a, r = 60, 13, 8
    bodies = {"Up": (0, a, size, size), "Down": (0, 0, size, size - a),
              "Left": (a, 0, size, size), "Right": (0, 0, size - a, size)}
    corner_arrows = {
        "UpRight": [(size - 28, a + 1), (size - 15, 0), (size - 2, a + 1)],
        "DownRight": [(size - 28, size - a - 1), (size - 15, size), (size - 2, size - a - 1)],
        "LeftTop": [(a + 1, 2), (0, 15), (a + 1, 28)],
        "LeftBottom": [(a + 1, size - 28), (0, size - 15), (a + 1, size - 2)],
        "RightTop": [(size - a - 1, 2), (size, 15), (size - a - 1, 28)],
        "RightBottom": [(size - a - 1, size - 28), (size, size - 15), (size - a - 1, size - 2)],
    }
    for side, (x0, y0, x1, y1) in bodies.items():
        yield f"ios7_UIPopoverViewBlurMaskBackgroundArrow{side}", (size, [(rounded(x0, y0, x1, y1, r), WHITE)])
    for corner, tri in corner_arrows.items():
        side = "Up" if corner.startswith("Up") else "Down" if corner.startswith("Down") else \
            "Left" if corner.startswith("Left") else "Right"
        x0, y0, x1, y1 = bodies[side]
        yield f"ios7_UIPopoverViewBlurMaskBackgroundArrow{corner}", (size, [(rounded(x0, y0, x1, y1, r), WHITE),
                                                                            (polygon(tri), WHITE)])
    yield "ios7_UIPopoverViewBlurMaskBackgroundArrowPointUp", ((26, 13), [(polygon([(0, 13.5), (13, 0), (26, 13.5)]), WHITE)])
    yield "ios7_UIPopoverViewBlurMaskBackgroundArrowPointDown", ((26, 13), [(polygon([(0, -0.5), (13, 13), (26, -0.5)]), WHITE)])
    yield "ios7_UIPopoverViewBlurMaskBackgroundArrowPointLeft", ((13, 26), [(polygon([(13.5, 0), (0, 13), (13.5, 26)]), WHITE)])
    yield "ios7_UIPopoverViewBlurMaskBackgroundArrowPointRight", ((13, 26), [(polygon([(-0.5, 0), (13, 13), (-0.5, 26)]), WHITE)])


def lyrics_images():
    """The lyrics card's tags, 64 x 16: an orange pill with sound bars when the lines follow the
    song, a grey outlined pill with text lines when they are static; and the dotted rule's tile."""
    orange, grey = (251, 152, 52, 255), (204, 204, 204, 255)
    bars = [segment(24 + 4 * i, 8 - h, 24 + 4 * i, 8 + h, 2) for i, h in enumerate((2, 4, 5, 3, 4))]
    yield "versefallTag", ((64, 16), [(rounded(0.5, 0.5, 63.5, 15.5, 7.5), orange)] +
                           [(bar, (13, 14, 15, 255)) for bar in bars])
    outline = lambda x, y: rounded(0.5, 0.5, 63.5, 15.5, 7.5)(x, y) and not rounded(1.5, 1.5, 62.5, 14.5, 6.5)(x, y)
    yield "staticLyricsTag", ((64, 16), [(outline, grey), (segment(20, 5.5, 44, 5.5, 1.4), grey),
                                         (segment(20, 8, 44, 8, 1.4), grey), (segment(20, 10.5, 36, 10.5, 1.4), grey)])
    yield "dotPattern", ((4, 1), [(disc(1, 0.5, 0.5), grey)])


def map_images():
    """The music map's pins: a dot and a pin without art, two art frames whose window is the art's
    rectangle (12, 12, 40, 40), the cluster counter's stretchable pill and the drill-down chevron."""
    orange, dark, grey = (248, 159, 30, 255), (40, 40, 44, 255), (225, 225, 228, 255)
    yield "vq-map-dot", (14, [(disc(7, 7, 6.5), WHITE), (disc(7, 7, 4.5), orange)])
    yield "vq-map-pin", ((24, 36), [(polygon([(5, 17), (12, 36), (19, 17)]), dark), (disc(12, 12, 11), dark),
                                    (disc(12, 12, 6), orange)])
    frame = lambda colour: [(rounded(8, 8, 56, 56, 5), colour), (polygon([(26, 55), (32, 64), (38, 55)]), colour)]
    yield "map-pin-art-border", (64, frame(dark))
    yield "ios7_map-art-border", (64, frame(grey))
    yield "ios7_map-cluster-counter-border", ((30, 22), [(rounded(0.5, 0.5, 29.5, 21.5, 10.5), (229, 57, 53, 255))])
    yield "ic_btn_drill_down", (22, [(ring(11, 11, 9.5, 1.5), orange), (segment(9, 6.5, 13.5, 11, 1.8), orange),
                                     (segment(13.5, 11, 9, 15.5, 1.8), orange)])

    # The map screen's bar and controls: search and filter marks (drawn as templates), the
    # locate-me arrow (outlined while idle, filled while following), a cluster's stacked frame and
    # the frame laid over its art (the window stays clear), a town for place rows, and the
    # sign-in prompt's picture (a folded map under a pin).
    outlined = lambda outer, inner: (lambda x, y: outer(x, y) and not inner(x, y))
    yield "ios7_icon-navigationbar-search", (22, [(ring(9.5, 9.5, 6.5, 2), WHITE), (segment(14, 14, 19, 19, 2.4), WHITE)])
    funnel = [(3, 4), (19, 4), (13, 11), (13, 18.5), (9, 16.5), (9, 11)]
    inner_funnel = [(6.2, 5.5), (15.8, 5.5), (11.6, 10.6), (11.6, 16.2), (10.4, 15.6), (10.4, 10.6)]
    yield "ios7_icon-navigationbar-filter-off", (22, [(outlined(polygon(funnel), polygon(inner_funnel)), WHITE)])
    yield "ios7_icon-navigationbar-filter-on", (22, [(polygon(funnel), WHITE)])
    arrow = [(19, 5), (12, 20), (10.5, 13.5), (4, 12)]
    inner_arrow = [(16, 8), (12.3, 16), (11.5, 12.5), (8, 11.7)]
    # The locate-me arrow in the application's orange, not the phone's blue.
    yield "ios7_mapnav_off", (24, [(outlined(polygon(arrow), polygon(inner_arrow)), orange)])
    yield "ios7_mapnav_on", (24, [(polygon(arrow), orange)])
    window = rounded(12, 12, 52, 52, 2)
    yield "ios7_map-cluster-art-border", (64, [(rounded(12, 4, 60, 52, 5), (200, 200, 204, 255))] + frame(grey))
    yield "ios7_map-art-overlay", (64, [(outlined(rounded(8, 8, 56, 56, 5), window), grey),
                                        (polygon([(26, 55), (32, 64), (38, 55)]), grey)])
    yield "toolbar-icon-city", (22, [(rounded(3, 9, 9, 19, 0.5), grey), (rounded(10, 3, 16, 19, 0.5), grey),
                                     (rounded(17, 12, 20, 19, 0.5), grey)])
    folded = polygon([(10, 40), (35, 32), (60, 40), (85, 32), (85, 72), (60, 80), (35, 72), (10, 80)])
    yield "ios7_ic-popup-map-signin", ((96, 88), [(folded, (225, 236, 226, 255)),
                                                  (segment(35, 32, 35, 72, 1), (180, 190, 182, 255)),
                                                  (segment(60, 40, 60, 80, 1), (180, 190, 182, 255)),
                                                  (polygon([(38, 28), (48, 56), (58, 28)]), orange),
                                                  (disc(48, 22, 12), orange), (disc(48, 22, 5), WHITE)])


def listening_images():
    """The voice listening screen: the microphone button (a white disc with a blue microphone;
    greyer when pressed), its loader (a ring with a gap), the help and cancel marks, and the two
    attribution badges (white on clear, black) with a sound-wave mark and bars for the name."""
    blue, grey = (33, 150, 243, 255), (225, 228, 232, 255)
    mic = [(rounded(32, 14, 48, 46, 8), blue), (ring(40, 38, 15, 3.5, 180, 360), blue),
           (segment(40, 53, 40, 62, 3.5), blue), (segment(32, 63, 48, 63, 3.5), blue)]
    yield "btn_search_listening", (80, [(disc(40, 40, 38), WHITE)] + mic)
    yield "btn_search_listening_pressed", (80, [(disc(40, 40, 38), grey)] + mic)
    yield "btn_search_loader", (80, [(disc(40, 40, 38), WHITE), (ring(40, 40, 24, 5, 300, 360), blue)])
    yield "ic_search_listening_help", (24, [(ring(12, 12, 10, 1.6), WHITE), (ring(12, 9.5, 3.5, 1.8, 90, 200), WHITE),
                                            (segment(12, 13, 12, 14.5, 1.8), WHITE), (disc(12, 17.5, 1.2), WHITE)])
    yield "ic_search_cancel", (24, [(segment(6, 6, 18, 18, 2), WHITE), (segment(18, 6, 6, 18, 2), WHITE)])
    for suffix, colour in (("white_transparent", WHITE), ("black", (0, 0, 0, 255))):
        waves = [segment(4 + 3 * i, 8 - h, 4 + 3 * i, 8 + h, 1.6) for i, h in enumerate((2, 4, 6, 4, 2))]
        name = [rounded(22, 5, 22 + w, 11, 1) for w in (30,)] + [rounded(56, 5, 80, 11, 1), rounded(84, 5, 116, 11, 1)]
        yield f"ic_search_listening_quillonet_attribution_{suffix}", ((120, 16), [(part, colour) for part in waves + name])


def strip_images():
    """The side-scrolling strip's right-edge shadow, 22 x 5, tiled down the strip: clear at its left
    edge, darkening towards the right, where more tiles wait; and the video strip's view-all tile."""
    band = lambda x0: (lambda x, y: x0 <= x < x0 + 1)
    yield "shadow-tile", ((22, 5), [(band(i), (0, 0, 0, round(70 * ((i + 0.5) / 22) ** 2))) for i in range(22)])
#The video strip's view-all tile: a grey ring around a 3 x 3 grid of small tiles.
    grey = (170, 170, 170, 255)
    tiles = [(rounded(11 + 8 * i, 11 + 8 * j, 17 + 8 * i, 17 + 8 * j, 1), grey) for i in range(3) for j in range(3)]
    yield "button-tile-all", (44, [(ring(22, 22, 20.5, 1.5), grey)] + tiles)


def tip_arrow_images():
    """The tip row's arrows, drawn white for tinting: a chevron down when collapsed, up when
    expanded. (The view-all tile's mark is the video strip's.)"""
    yield "ic_btn_quillonet_help_arrow_down", (17, [(segment(3, 6, 8.5, 11.5, 1.8), WHITE),
                                                    (segment(8.5, 11.5, 14, 6, 1.8), WHITE)])
    yield "ic_btn_quillonet_help_arrow_up", (17, [(segment(3, 11, 8.5, 5.5, 1.8), WHITE),
                                                  (segment(8.5, 5.5, 14, 11, 1.8), WHITE)])


def player_control_images():
    """The play/pause buttons: a triangle, two bars or a square, in a thin ring for the audio and
    header styles and on a dark disc for the videos; the cannot-play marks are a struck-out ring."""
    grey = (150, 150, 150, 255)
    shade = (0, 0, 0, 110)

    def play(c, s):
        return polygon([(c - s * 0.35, c - s * 0.5), (c + s * 0.55, c), (c - s * 0.35, c + s * 0.5)])

    def bars(c, s):
        return lambda x, y: rounded(c - s * 0.45, c - s * 0.5, c - s * 0.12, c + s * 0.5, s * 0.05)(x, y) or \
            rounded(c + s * 0.12, c - s * 0.5, c + s * 0.45, c + s * 0.5, s * 0.05)(x, y)

    def square(c, s):
        return rounded(c - s * 0.4, c - s * 0.4, c + s * 0.4, c + s * 0.4, s * 0.06)

    def ringed(size, mark, colour=WHITE):
        c = size / 2
        return size, [(ring(c, c, c - 1.5, 1.5), colour), (mark(c, size * 0.36), colour)]

    def struck(size):
        c = size / 2
        return size, [(ring(c, c, c - 1.5, 1.5), grey), (segment(c - c * 0.6, c + c * 0.6, c + c * 0.6, c - c * 0.6, 1.5), grey)]

    def video(size, mark):
        c = size / 2
        return size, [(disc(c, c, c - 1), shade), (ring(c, c, c - 2, 2), WHITE), (mark(c, size * 0.34), WHITE)]

    for name, size in (("small", 30), ("medium", 44)):
        yield f"ic_audio_play_{name}", ringed(size, play)
        yield f"ic_audio_pause_no_color_{name}", ringed(size, bars)
        yield f"ic_audio_no_preview_{name}", struck(size)
    yield "button-preview-play", ringed(30, play)
    yield "ic_btn_pause_no_color_small", ringed(30, bars)
    yield "ic_btn_no_preview_small", struck(30)
    yield "ic_audio_stop_medium", ringed(44, square)
    yield "ic_video_play_large", video(56, play)
    yield "ic_video_pause_large", video(35, bars)
    yield "ic_video_play_medium", video(44, play)
    yield "ic_video_pause_medium", video(44, bars)
    yield "pausedButtonHeaderToolBar", ringed(50, bars)
    yield "disabledPlayButtonWithProgressRing", ringed(50, play, grey)
    yield "ic_scrub_bar_knob", (14, [(disc(7, 7, 6), WHITE)])


def video_callout_images():
    """The track video callout: the arrow up from its bubble (the bubble's grey) and the play mark
    on the video's tile."""
    bubble = (56, 56, 56, 255)
    yield "icCalloutTriangle", ((16, 8), [(polygon([(0, 8), (8, 0), (16, 8)]), bubble)])
    yield "icPlayVideo", (28, [(disc(14, 14, 13), (0, 0, 0, 140)), (ring(14, 14, 12.5, 1.5), WHITE),
                               (polygon([(10.5, 8), (20.5, 14), (10.5, 20)]), WHITE)])


def mini_player_tutorial_images():
    """The mini player's coach marks: the player between four arrows (expand up, close down, next
    song left, previous song right), and the long arrow pointing down beside the player."""
    def arrow(ax, ay, bx, by, head):
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy)
        ux, uy = dx / n, dy / n
        px, py = -uy, ux
        tip = polygon([(bx, by), (bx - ux * head + px * head * 0.7, by - uy * head + py * head * 0.7),
                       (bx - ux * head - px * head * 0.7, by - uy * head - py * head * 0.7)])
        return [(segment(ax, ay, bx - ux * head * 0.5, by - uy * head * 0.5, 2.5), WHITE), (tip, WHITE)]
    player = [(rounded(33, 41.5, 77, 68.5, 3), WHITE), (rounded(35, 43.5, 75, 66.5, 2), (40, 40, 40, 255)),
              (polygon([(51, 48), (61, 55), (51, 62)]), WHITE)]
    yield "ic_player_education_overlay_floaty", (110, player + arrow(55, 36, 55, 6, 8) + arrow(55, 74, 55, 104, 8) +
                                                 arrow(28, 55, 4, 55, 8) + arrow(82, 55, 106, 55, 8))
    yield "ic_long_arrow_head_bottom", ((20, 90), arrow(10, 2, 10, 88, 9))
    yield "ToolbarActionButtonGenericAddToAudioStreaming", (20, [(ring(10, 10, 8.5, 1.4), WHITE),
                                                                 (segment(10, 5.5, 10, 14.5, 1.6), WHITE),
                                                                 (segment(5.5, 10, 14.5, 10, 1.6), WHITE)])


def permission_images():
    """The permission prompts' pictures: a pin over its shadow for the location, a bell for the
    notifications, in the application's orange."""
    orange, shade = (248, 159, 30, 255), (248, 159, 30, 90)
    yield "ic_permissions_location", (60, [(rounded(14, 49, 46, 55, 3), shade),
                                           (polygon([(17, 27), (30, 52), (43, 27)]), orange),
                                           (disc(30, 23, 14), orange), (disc(30, 23, 5.5), (45, 45, 45, 255))])
    bell = polygon([(19, 40), (19, 25), (22, 16), (30, 12), (38, 16), (41, 25), (41, 40), (46, 45), (14, 45)])
    yield "ic_permissions_push_notifications", (60, [(bell, orange), (disc(30, 49, 4.5), orange),
                                                    (disc(30, 10, 2.5), orange)])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "resources"
    only = set(sys.argv[2:])
    for name, (size, layers) in images():
        if only and name not in only:
            continue
        nw, nh, pixels = render(size, layers)
        png(f"{out}/{name}@2x.png", nw, nh, pixels)


if __name__ == "__main__":
    main()
