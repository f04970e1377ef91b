"""Pictures of the level's end and pause screens: the result panels, the score box, the buttons,
the life gauge and its heart, the exp digits. Same warm panels and ink outlines as the HUD.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, FONT, WARM  # noqa: E402

GREEN = ("#c8f0a0", "#5ab840", "#2a6a1e")
BLUE = ("#a8e0ff", "#3a9ad8", "#1c4a7a")
RED = ("#ffb0a0", "#e8503a", "#7a1e14")


def panel(s, x, y, w, h, r, colours=WARM, rim=4):
    ui.panel(s, x, y, w, h, r, colours, rim)


def result_panel():
    s = k.Svg(640, 460)
    panel(s, 8, 30, 624, 424, 40)
    s.add(k.rect(40, 70, 560, 350, rx=26, fill="#fff4dc", fill_opacity=0.55, stroke="#c87a38", stroke_width=2))
    # A plain ribbon across the top edge: the screen's title goes on it (no rating: the same panel
    # serves a lost level).
    s.add(k.path("M150,8 L490,8 L520,40 L490,72 L150,72 L120,40 Z", fill="#e8406a", stroke="#7a1432",
                 stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(156, 14, 328, 14, rx=7, fill="#ffffff", fill_opacity=0.18))
    return s.text()


def question_panel():
    # The pause panel without its pause mark: a ribbon for the question, the answers below.
    s = k.Svg(480, 300)
    panel(s, 8, 28, 464, 264, 40, BLUE)
    s.add(k.rect(36, 84, 408, 84, rx=24, fill="#eaf6ff", fill_opacity=0.35))
    s.add(k.path("M110,6 L370,6 L396,36 L370,66 L110,66 L84,36 Z", fill="#e8406a", stroke="#7a1432",
                 stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(116, 12, 248, 12, rx=6, fill="#ffffff", fill_opacity=0.18))
    return s.text()


def pause_panel():
    s = k.Svg(480, 380)
    panel(s, 8, 28, 464, 344, 40, BLUE)
    # A ribbon for the title on top, a small pause mark below it, the buttons along the bottom.
    s.add(k.rect(36, 84, 408, 164, rx=24, fill="#eaf6ff", fill_opacity=0.35))
    s.add(k.path("M110,6 L370,6 L396,36 L370,66 L110,66 L84,36 Z", fill="#e8406a", stroke="#7a1432",
                 stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(116, 12, 248, 12, rx=6, fill="#ffffff", fill_opacity=0.18))
    for x in (212, 250):
        s.add(k.rect(x, 120, 18, 84, rx=6, fill="#ffffff", stroke="#1c4a7a", stroke_width=3))
    return s.text()


def score_box():
    s = k.Svg(440, 120)
    s.add(k.rect(4, 6, 432, 110, rx=24, fill="#6a3418", fill_opacity=0.85, stroke="#3a1c0c", stroke_width=3))
    s.add(k.rect(14, 14, 412, 30, rx=14, fill="#ffffff", fill_opacity=0.12))
    return s.text()


def exp_digits():
    chars = "/0123456789"
    s = k.Svg(25 * len(chars), 41)
    # Gains stand on the cream panel: warm gold figures with a dark ink rim read on it.
    g = s.linear([(0, "#fff6c8", 1), (1, "#ffb020", 1)], x1=0, y1=0.2, x2=0, y2=0.9)
    for i, ch in enumerate(chars):
        glyph = "+" if ch == "/" else ch  # the first cell draws the plus of "+120"
        s.add('<text x="%s" y="33" text-anchor="middle" font-size="32" %s fill="%s" stroke="%s" '
              'stroke-width="3.4" stroke-linejoin="round" paint-order="stroke">%s</text>'
              % (k.f(25 * i + 12.5), FONT, g, INK, glyph))
    return s.text()


def button(symbol, colours=GREEN, w=120, h=84):
    s = k.Svg(w, h)
    panel(s, 4, 4, w - 8, h - 4, 30, colours, rim=3)
    symbol(s, w / 2, h / 2 - 2)
    return s.text()


def sym_restart(s, cx, cy):
    r = 18
    s.add(k.path("M%s,%s A%s,%s 0 1 1 %s,%s" % (k.f(cx + r), k.f(cy), r, r, k.f(cx), k.f(cy - r)), fill="none",
                 stroke=INK, stroke_width=11, stroke_linecap="round"))
    s.add(k.path("M%s,%s A%s,%s 0 1 1 %s,%s" % (k.f(cx + r), k.f(cy), r, r, k.f(cx), k.f(cy - r)), fill="none",
                 stroke="#ffffff", stroke_width=6, stroke_linecap="round"))
    s.add(k.poly([(cx - 4, cy - r - 10), (cx + 10, cy - r), (cx - 4, cy - r + 10)], fill="#ffffff", stroke=INK,
                 stroke_width=2.5, stroke_linejoin="round"))


def sym_levels(s, cx, cy):
    for dx in (-14, 0, 14):
        for dy in (-12, 6):
            s.add(k.rect(cx + dx - 6, cy + dy - 6, 12, 12, rx=3, fill="#ffffff", stroke=INK, stroke_width=2.2))


def sym_next(s, cx, cy):
    s.add(k.poly([(cx - 16, cy - 18), (cx + 14, cy), (cx - 16, cy + 18)], fill="#ffffff", stroke=INK,
                 stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(cx + 14, cy - 18, 7, 36, rx=2, fill="#ffffff", stroke=INK, stroke_width=2.5))


def sym_play(s, cx, cy):
    s.add(k.poly([(cx - 14, cy - 20), (cx + 20, cy), (cx - 14, cy + 20)], fill="#ffffff", stroke=INK,
                 stroke_width=3, stroke_linejoin="round"))


def sym_video(s, cx, cy):
    s.add(k.rect(cx - 24, cy - 15, 34, 30, rx=6, fill="#ffffff", stroke=INK, stroke_width=2.5))
    s.add(k.poly([(cx + 12, cy - 4), (cx + 26, cy - 13), (cx + 26, cy + 13), (cx + 12, cy + 4)], fill="#ffffff",
                 stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
    s.add(k.poly([(cx - 12, cy - 8), (cx + 2, cy), (cx - 12, cy + 8)], fill="#e8503a"))


def sym_close(s, cx, cy):
    for a in (45, -45):
        s.add(k.path("M%s,%s L%s,%s" % (k.f(cx), k.f(cy - 14), k.f(cx), k.f(cy + 14)), stroke=INK, stroke_width=10,
                     stroke_linecap="round", transform="rotate(%d %s %s)" % (a, k.f(cx), k.f(cy))))
        s.add(k.path("M%s,%s L%s,%s" % (k.f(cx), k.f(cy - 14), k.f(cx), k.f(cy + 14)), stroke="#ffffff",
                     stroke_width=5, stroke_linecap="round", transform="rotate(%d %s %s)" % (a, k.f(cx), k.f(cy))))


def coin(s, cx, cy, r):
    g = s.radial([(0, "#fff4b0", 1), (0.6, "#ffc83a", 1), (1, "#b87414", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(cx, cy, r, fill=g, stroke=INK, stroke_width=2))
    s.add(k.circle(cx, cy, r * 0.62, fill="none", stroke="#fff0a0", stroke_width=1.6))


def coin_button():
    s = k.Svg(200, 84)
    panel(s, 4, 4, 192, 80, 30, WARM, rim=3)
    coin(s, 50, 40, 18)
    s.add('<text x="128" y="52" text-anchor="middle" font-size="32" %s fill="#ffffff" stroke="%s" stroke-width="4" '
          'paint-order="stroke">500</text>' % (FONT, INK))
    return s.text()


def video_button():
    s = k.Svg(200, 84)
    panel(s, 4, 4, 192, 80, 30, GREEN, rim=3)
    sym_video(s, 100, 40)
    return s.text()


def heart(w=64, h=58, fill="#ff5a7a"):
    s = k.Svg(w, h)
    g = s.radial([(0, "#ffb0c0", 1), (0.6, fill, 1), (1, "#b01c3c", 1)], fx=0.35, fy=0.3)
    s.add(k.path("M32,54 C14,42 4,31 4,19 C4,10 11,4 19,4 C25,4 29.5,8 32,13 C34.5,8 39,4 45,4 "
                 "C53,4 60,10 60,19 C60,31 50,42 32,54 Z", fill=g, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    s.add(k.ellipse(18, 16, 7, 4.5, angle=-30, fill="#ffffff", fill_opacity=0.8))
    return s.text()


def plus_one():
    s = k.Svg(56, 38)
    s.add('<text x="28" y="31" text-anchor="middle" font-size="30" %s fill="#fff8e0" stroke="%s" stroke-width="4" '
          'stroke-linejoin="round" paint-order="stroke">+1</text>' % (FONT, "#b01c3c"))
    return s.text()


def gauge(track):
    # A ring; the game draws it as a radial progress timer that fills clockwise.
    s = k.Svg(150, 150)
    if track:
        s.add(k.circle(75, 75, 62, fill="none", stroke="#3a1c10", stroke_width=18, stroke_opacity=0.5))
        s.add(k.circle(75, 75, 62, fill="none", stroke="#f7c873", stroke_width=2, stroke_opacity=0.8))
    else:
        g = s.linear([(0, "#ffe08a", 1), (1, "#ff6a8a", 1)])
        s.add(k.circle(75, 75, 62, fill="none", stroke=g, stroke_width=14))
    return s.text()


def encouragement():
    s = k.Svg(120, 60)
    for i, x in enumerate((30, 60, 90)):
        s.add(k.poly(k.star_points(x, 32, 22 if i == 1 else 16, 9 if i == 1 else 6.5, 5, -90), fill="#ffe070",
                     stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
    return s.text()


def icon_gold():
    s = k.Svg(48, 48)
    coin(s, 24, 24, 20)
    return s.text()


def icon_exp():
    s = k.Svg(48, 48)
    # The word for "experience" is a label of the player's language over the star.
    s.add(k.poly(k.star_points(24, 25, 21, 9, 5, -90), fill="#9fe0ff", stroke="#1c4a7a", stroke_width=2.6,
                 stroke_linejoin="round"))
    return s.text()


def exp_bar(fill):
    s = k.Svg(360, 30)
    if fill:
        g = s.linear([(0, "#c8f0ff", 1), (0.5, "#4ab0ff", 1), (1, "#2a6ad8", 1)])
        s.add(k.rect(0, 0, 360, 30, rx=15, fill=g))
        s.add(k.rect(8, 4, 344, 8, rx=4, fill="#ffffff", fill_opacity=0.45))
    else:
        s.add(k.rect(1, 1, 358, 28, rx=14, fill="#1e120c", stroke="#8a4a22", stroke_width=2))
    return s.text()


def video_screen():
    # The host's stand-in video: a dark screen with a big play mark and a track along its foot; the
    # countdown is written over its middle.
    s = k.Svg(480, 200)
    s.add(k.rect(4, 6, 472, 190, rx=22, fill="#000000", fill_opacity=0.25))
    g = s.linear([(0, "#2c3a5a", 1), (1, "#141a2e", 1)])
    s.add(k.rect(2, 2, 472, 188, rx=22, fill=g, stroke=INK, stroke_width=4))
    s.add(k.rect(14, 12, 448, 40, rx=16, fill="#ffffff", fill_opacity=0.07))
    s.add(k.circle(96, 96, 46, fill="#ffffff", fill_opacity=0.14))
    s.add(k.poly([(80, 70), (120, 96), (80, 122)], fill="#ffffff", fill_opacity=0.55, stroke_linejoin="round"))
    s.add(k.rect(30, 158, 420, 12, rx=6, fill="#0a0e1c", stroke="#3a4a6e", stroke_width=2))
    return s.text()


def rank_medal():
    # The player's place on a board: a gold medal with a ribbon.
    s = k.Svg(64, 72)
    s.add(k.poly([(18, 2), (30, 2), (36, 30), (24, 30)], fill="#e8406a", stroke=INK, stroke_width=2))
    s.add(k.poly([(46, 2), (34, 2), (28, 30), (40, 30)], fill="#3a9ad8", stroke=INK, stroke_width=2))
    g = s.radial([(0, "#fff4b0", 1), (0.6, "#ffc83a", 1), (1, "#b87414", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(32, 44, 25, fill=g, stroke=INK, stroke_width=3))
    s.add(k.circle(32, 44, 18, fill="none", stroke="#fff0a0", stroke_width=2))
    return s.text()

pictures = {
    "temp/win_back.svg": result_panel,
    "temp/host_screen.svg": video_screen,
    "sheet/rank_medal.svg": rank_medal,
    "temp/pause_back.svg": pause_panel,
    "temp/question_back.svg": question_panel,
    "temp/winscorebox.svg": score_box,
    "temp/exp_number.svg": exp_digits,
    "sheet/btn_restart.svg": lambda: button(sym_restart, BLUE),
    "sheet/btn_levels.svg": lambda: button(sym_levels, WARM),
    "sheet/btn_next.svg": lambda: button(sym_next, GREEN),
    "sheet/btn_continue.svg": lambda: button(sym_play, GREEN),
    "sheet/btn_video.svg": video_button,
    "sheet/btn_close.svg": lambda: button(sym_close, RED, 76, 76),
    "sheet/btn_coin.svg": coin_button,
    "sheet/winlove.svg": heart,
    "sheet/win+1.svg": plus_one,
    "sheet/winsprogress.svg": lambda: gauge(False),
    "sheet/winsprogress_track.svg": lambda: gauge(True),
    "sheet/guli.svg": encouragement,
    "sheet/icon_gold.svg": icon_gold,
    "sheet/icon_exp.svg": icon_exp,
    "sheet/win_bar.svg": lambda: exp_bar(False),
    "sheet/win_bar_fill.svg": lambda: exp_bar(True),
}
k.run(pictures)
