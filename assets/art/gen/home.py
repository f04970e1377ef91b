"""The home screen and the daily sign-in: the view over the eight realms behind the menu, the menu
frame and bottom bar, the home buttons with their icons, the dot and badge, the header pieces, the
coin, and the sign-in panel, tiles, buttons, tick and cover. Warm rounded panels, ink outlines, one
light from the upper left.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, FONT, WARM, TINTS, ball  # noqa: E402

GREEN = ("#c8f0a0", "#5ab840", "#2a6a1e")
BLUE = ("#a8e0ff", "#3a9ad8", "#1c4a7a")
PINK = ("#ffc8d8", "#e8406a", "#7a1432")
PURPLE = ("#e0ccff", "#8a5ad8", "#3d1a58")
GREY = ("#e8e0d8", "#b0a498", "#5a5048")


def panel(s, x, y, w, h, r, colours=WARM, rim=3):
    ui.panel(s, x, y, w, h, r, colours, rim, drop=3, glow=0.22)


def coin(s, cx, cy, r):
    g = s.radial([(0, "#fff8d8", 1), (0.55, "#ffd45a", 1), (1, "#e08a1e", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(cx + 1, cy + 2, r, fill="#000000", fill_opacity=0.25))
    s.add(k.circle(cx, cy, r, fill=g, stroke=INK, stroke_width=2.4))
    s.add(k.circle(cx, cy, r * 0.62, fill="none", stroke="#fff0a0", stroke_width=max(1.2, r * 0.08)))
    s.add(k.ellipse(cx - r * 0.35, cy - r * 0.42, r * 0.28, r * 0.16, angle=-35, fill="#ffffff", fill_opacity=0.8))


HEART = ("M32,54 C14,42 4,31 4,19 C4,10 11,4 19,4 C25,4 29.5,8 32,13 C34.5,8 39,4 45,4 "
         "C53,4 60,10 60,19 C60,31 50,42 32,54 Z")


# --- the view behind the home screen ------------------------------------------------------------

def loginback():
    # 1280 x 960: the eight realms as bands of hills under a dusk sky and a road winding through
    # them. Calm in the middle, where the menu sits. Nothing round that a 2:1 window's sideways
    # stretch would turn into an oval: the name and the chain of balls are the logo's picture.
    s = k.Svg(1280, 960)
    s.add(k.rect(0, 0, 1280, 960, fill=s.linear([(0, "#161a40", 1), (0.35, "#4a4670", 1), (0.62, "#c07a6a", 1),
                                                 (1, "#f0a85a", 1)])))
    rnd = random.Random(11)
    for _ in range(140):
        s.add(k.circle(rnd.uniform(0, 1280), rnd.uniform(0, 380), rnd.uniform(0.6, 2.0), fill="#f4f0d8",
                       fill_opacity=rnd.uniform(0.25, 0.9)))
    # A soft moon glow high in the middle.
    s.add(k.circle(840, 230, 220, fill=s.radial([(0, "#fff6d8", 0.55), (1, "#fff6d8", 0)])))
    # Far snow peaks, then the realms' hills one band after another.
    peaks = [(-20, 560)]
    for i in range(15):
        x = i * 96
        peaks += [(x + 48, 400 + rnd.uniform(-40, 30)), (x + 96, 520 + rnd.uniform(-20, 20))]
    peaks += [(1300, 560), (1300, 980), (-20, 980)]
    s.add(k.poly(peaks, fill="#6a83b0"))
    for (x0, y0) in peaks[1:-3:2]:
        s.add(k.poly([(x0 - 22, y0 + 30), (x0, y0), (x0 + 22, y0 + 30)], fill="#e6f0fa", fill_opacity=0.9))
    bands = [(560, "#5b3f7a", 60, 230), (620, "#3e5f4c", 40, 160), (680, "#a8652a", 50, 210),
             (740, "#d8401e", 34, 140), (800, "#0e4e7e", 46, 190), (860, "#3a1f16", 30, 120)]
    for j, (base, colour, amp, wave) in enumerate(bands):
        pts = [(x, base + amp * math.sin(x / wave + j * 1.7) + 0.4 * amp * math.sin(x / (wave * 0.37) + j))
               for x in range(-20, 1321, 20)]
        s.add(k.poly(pts + [(1300, 980), (-20, 980)], fill=colour))
        s.add(k.poly(pts + [(1300, base + 4 - amp), (-20, base + 4 - amp)], fill="#ffffff", fill_opacity=0.0))
    # Maple trees and cacti, small, in the lower bands.
    for i in range(26):
        x = 30 + i * 49 + rnd.uniform(-10, 10)
        y = 760 + rnd.uniform(-20, 40)
        s.add(k.rect(x - 2, y, 4, 20, fill="#3a1f16"))
        s.add(k.circle(x, y - 2, 11, fill=rnd.choice(["#e89a58", "#d8401e", "#f6c27a"])))
    # The road winding toward the swirl; the chain on it is the logo's, not the picture's.
    road = [(x, 900 - 60 * math.sin(x / 260.0) - x * 0.06) for x in range(-20, 1321, 10)]
    d = "M" + " L".join("%s,%s" % (k.f(x), k.f(y)) for x, y in road)
    s.add(k.path(d, fill="none", stroke="#000000", stroke_opacity=0.3, stroke_width=58, transform="translate(0,5)"))
    s.add(k.path(d, fill="none", stroke="#8a4a22", stroke_width=56, stroke_linecap="round"))
    s.add(k.path(d, fill="none", stroke="#e8a050", stroke_width=44, stroke_linecap="round"))
    s.add(k.path(d, fill="none", stroke="#fbe2a8", stroke_width=4, stroke_dasharray="14 16", stroke_opacity=0.7))
    # A veil keeps the middle calm under the menu.
    s.add(k.rect(0, 0, 1280, 960, fill=s.radial([(0, "#1e1230", 0.28), (0.7, "#1e1230", 0.08), (1, "#1e1230", 0)],
                                               cx=0.5, cy=0.5, r=0.55)))
    # Vignette.
    s.add(k.rect(0, 0, 1280, 960, fill=s.radial([(0.6, "#000000", 0), (1, "#000000", 0.45)], r=0.75)))
    return s.text()


def logo():
    s = k.Svg(540, 220)
    s.add(k.ellipse(270, 120, 260, 96, fill=s.radial([(0, "#1e1230", 0.45), (1, "#1e1230", 0)])))
    s.add('<text x="270" y="112" text-anchor="middle" font-size="104" %s fill="%s" stroke="%s" stroke-width="11" '
          'stroke-linejoin="round" paint-order="stroke">ORBELA</text>'
          % (FONT, s.linear([(0, "#fff8d8", 1), (0.6, "#ffd45a", 1), (1, "#e08a1e", 1)]), INK))
    # A short chain rolling under the name, one ball of each colour.
    for i, c in enumerate(TINTS):
        t = i / 6.0
        ball(s, 90 + 360 * t, 160 + 18 * math.sin(t * math.pi * 2), 22, c)
    return s.text()


def menu_frame():
    s = k.Svg(380, 420)
    panel(s, 6, 6, 368, 410, 44, WARM, rim=4)
    s.add(k.rect(26, 30, 328, 364, rx=30, fill="#fff4dc", fill_opacity=0.35, stroke="#c87a38", stroke_width=2))
    for x in (40, 340):
        s.add(k.circle(x, 40, 6, fill="#ffd45a", stroke=INK, stroke_width=1.5))
        s.add(k.circle(x, 384, 6, fill="#ffd45a", stroke=INK, stroke_width=1.5))
    return s.text()


def bottom_bar():
    s = k.Svg(693, 102)
    s.add(k.rect(4, 10, 687, 90, rx=40, fill="#000000", fill_opacity=0.3))
    s.add(k.rect(2, 4, 687, 92, rx=40, fill=s.linear([(0, "#fbe2a8", 1), (0.5, "#e8a050", 1), (1, "#b06a32", 1)]),
                 stroke="#8a4a22", stroke_width=4))
    s.add(k.rect(16, 10, 661, 26, rx=13, fill="#ffffff", fill_opacity=0.22))
    return s.text()


# --- buttons ------------------------------------------------------------------------------------

def round_button(symbol, colours, size=92):
    s = k.Svg(size, size)
    light, body, dark = colours
    c = size / 2
    r = c - 5
    g = s.radial([(0, light, 1), (0.65, body, 1), (1, dark, 1)], fx=0.38, fy=0.3)
    s.add(k.circle(c + 1, c + 3, r, fill="#000000", fill_opacity=0.3))
    s.add(k.circle(c, c, r, fill=g, stroke=dark, stroke_width=3))
    s.add(k.ellipse(c - r * 0.25, c - r * 0.5, r * 0.55, r * 0.25, fill="#ffffff", fill_opacity=0.25))
    symbol(s, c, c)
    return s.text()


def wide_button(symbol, colours, w=300, h=96):
    s = k.Svg(w, h)
    panel(s, 4, 4, w - 8, h - 4, 40, colours, rim=3)
    symbol(s, 46, h / 2 - 2)
    return s.text()


def sym_play(s, cx, cy):
    s.add(k.poly([(cx - 16, cy - 22), (cx + 22, cy), (cx - 16, cy + 22)], fill="#ffffff", stroke=INK,
                 stroke_width=3, stroke_linejoin="round"))


def sym_help(s, cx, cy):
    s.add('<text x="%s" y="%s" text-anchor="middle" font-size="44" %s fill="#ffffff" stroke="%s" stroke-width="5" '
          'stroke-linejoin="round" paint-order="stroke">?</text>' % (k.f(cx), k.f(cy + 16), FONT, INK))


def sym_gear(s, cx, cy):
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 22 if i % 2 == 0 else 16
        for da in (-0.12, 0.12):
            pts.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    s.add(k.poly(pts, fill="#ffffff", stroke=INK, stroke_width=2.6, stroke_linejoin="round"))
    s.add(k.circle(cx, cy, 7, fill=BLUE[1], stroke=INK, stroke_width=2.4))


def sym_trophy(s, cx, cy):
    s.add(k.path("M%s,%s L%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z"
                 % (k.f(cx - 16), k.f(cy - 18), k.f(cx + 16), k.f(cy - 18), k.f(cx + 16), k.f(cy + 2), k.f(cx + 6),
                    k.f(cy + 6), k.f(cx), k.f(cy + 6), k.f(cx - 6), k.f(cy + 6), k.f(cx - 16), k.f(cy + 2),
                    k.f(cx - 16), k.f(cy - 18)), fill="#ffd45a", stroke=INK, stroke_width=2.6, stroke_linejoin="round"))
    for side in (-1, 1):
        s.add(k.path("M%s,%s C%s,%s %s,%s %s,%s" % (k.f(cx + side * 16), k.f(cy - 14), k.f(cx + side * 28),
                                                     k.f(cy - 14), k.f(cx + side * 26), k.f(cy + 2),
                                                     k.f(cx + side * 12), k.f(cy + 2)),
                     fill="none", stroke=INK, stroke_width=3))
    s.add(k.rect(cx - 4, cy + 5, 8, 8, fill="#ffd45a", stroke=INK, stroke_width=2))
    s.add(k.rect(cx - 13, cy + 13, 26, 8, rx=2, fill="#e08a1e", stroke=INK, stroke_width=2.4))


def sym_rank(s, cx, cy):
    for dx, h, c in ((-16, 22, "#c0c8d8"), (0, 34, "#ffd45a"), (16, 14, "#e8a050")):
        s.add(k.rect(cx + dx - 7, cy + 18 - h, 14, h, rx=2, fill=c, stroke=INK, stroke_width=2.4))
    s.add(k.poly(k.star_points(cx, cy - 24, 8, 3.5, 5, -90), fill="#ffffff", stroke=INK, stroke_width=1.8))


def sym_video(s, cx, cy):
    s.add(k.rect(cx - 22, cy - 14, 32, 28, rx=6, fill="#ffffff", stroke=INK, stroke_width=2.5))
    s.add(k.poly([(cx + 12, cy - 4), (cx + 24, cy - 12), (cx + 24, cy + 12), (cx + 12, cy + 4)], fill="#ffffff",
                 stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
    s.add(k.poly([(cx - 11, cy - 8), (cx + 3, cy), (cx - 11, cy + 8)], fill="#e8503a"))


def sym_apps(s, cx, cy):
    for dx in (-11, 11):
        for dy in (-11, 11):
            c = TINTS[(dx > 0) * 2 + (dy > 0)]
            s.add(k.rect(cx + dx - 9, cy + dy - 9, 18, 18, rx=5, fill=c, stroke=INK, stroke_width=2.2))


def dot():
    s = k.Svg(26, 26)
    s.add(k.circle(13, 13, 10, fill=s.radial([(0, "#ffb0a0", 1), (0.7, "#e8302a", 1), (1, "#8a1410", 1)], fy=0.3),
                   stroke="#ffffff", stroke_width=2.5))
    return s.text()


def badge():
    s = k.Svg(40, 34)
    s.add(k.rect(2, 2, 36, 30, rx=15, fill=s.linear([(0, "#ff8a7a", 1), (1, "#c81e1e", 1)]), stroke="#ffffff",
                 stroke_width=2.5))
    return s.text()


# --- header ---------------------------------------------------------------------------------------

def num_back(w=170):
    s = k.Svg(w, 40)
    s.add(k.rect(2, 4, w - 4, 34, rx=17, fill="#000000", fill_opacity=0.25))
    s.add(k.rect(2, 2, w - 4, 34, rx=17, fill="#3a2218", fill_opacity=0.85, stroke="#f7c873", stroke_width=2.5))
    s.add(k.rect(10, 6, w - 20, 9, rx=4.5, fill="#ffffff", fill_opacity=0.12))
    return s.text()


def head_level():
    s = k.Svg(64, 64)
    s.add(k.poly(k.star_points(33, 35, 30, 20, 8, -90), fill="#000000", fill_opacity=0.25))
    s.add(k.poly(k.star_points(32, 32, 30, 20, 8, -90), fill=s.radial([(0, "#c8f0ff", 1), (0.7, "#3a9ad8", 1),
                                                                       (1, "#1c4a7a", 1)], fy=0.3),
                 stroke="#1c4a7a", stroke_width=3, stroke_linejoin="round"))
    s.add(k.circle(32, 32, 17, fill="#1c4a7a", fill_opacity=0.35))
    return s.text()


def exp_track():
    s = k.Svg(150, 20)
    s.add(k.rect(1, 1, 148, 18, rx=9, fill="#1e120c", stroke="#8a4a22", stroke_width=2))
    return s.text()


def exp_fill():
    s = k.Svg(144, 14)
    s.add(k.rect(0, 0, 144, 14, rx=7, fill=s.linear([(0, "#c8f0ff", 1), (0.5, "#4ab0ff", 1), (1, "#2a6ad8", 1)])))
    s.add(k.rect(5, 2, 134, 4, rx=2, fill="#ffffff", fill_opacity=0.5))
    return s.text()


def gold_coin():
    s = k.Svg(50, 50)
    coin(s, 24, 24, 21)
    return s.text()


def head_heart():
    s = k.Svg(66, 60)
    g = s.radial([(0, "#ffb0c0", 1), (0.6, "#ff5a7a", 1), (1, "#b01c3c", 1)], fx=0.35, fy=0.3)
    s.add(k.path(HEART, fill="#000000", fill_opacity=0.25, transform="translate(1,3)"))
    s.add(k.path(HEART, fill=g, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    s.add(k.ellipse(18, 17, 7, 4.5, angle=-30, fill="#ffffff", fill_opacity=0.8))
    return s.text()


def plus_button():
    s = k.Svg(30, 30)
    s.add(k.circle(15, 15, 12, fill=GREEN[1], stroke=INK, stroke_width=2.2))
    s.add(k.rect(13, 8, 4, 14, rx=1.5, fill="#ffffff"))
    s.add(k.rect(8, 13, 14, 4, rx=1.5, fill="#ffffff"))
    return s.text()


# --- sign-in ----------------------------------------------------------------------------------------

def achievbox():
    # The panel of the sign-in calendar (and of the achievements list): a wide warm board with a
    # ribbon for the title.
    s = k.Svg(760, 540)
    panel(s, 8, 34, 744, 500, 44, WARM, rim=4)
    s.add(k.rect(34, 96, 692, 410, rx=28, fill="#fff4dc", fill_opacity=0.45, stroke="#c87a38", stroke_width=2))
    s.add(k.path("M200,8 L560,8 L592,44 L560,80 L200,80 L168,44 Z", fill=PINK[1], stroke=PINK[2],
                 stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(214, 16, 332, 20, rx=10, fill="#ffffff", fill_opacity=0.22))
    return s.text()


def sign_tile(today):
    s = k.Svg(150, 180)
    if today:
        s.add(k.rect(0, 0, 150, 180, rx=26, fill=s.radial([(0, "#fff6b0", 0.9), (1, "#fff6b0", 0)])))
        panel(s, 6, 6, 138, 170, 24, ("#fff8d8", "#ffd45a", "#b86a14"), rim=4)
    else:
        panel(s, 6, 6, 138, 170, 24, ("#fbecd0", "#e8c490", "#9a6a3a"), rim=3)
    return s.text()


def sign_button(active):
    s = k.Svg(126, 42)
    # Light, so the day's name in its gold or tan reads on it.
    colours = ("#ffffff", "#fff0c8", "#e08a1e") if active else ("#f4efe6", "#ddd3c2", "#9a8a70")
    panel(s, 3, 2, 120, 40, 18, colours, rim=3 if active else 2.5)
    return s.text()


def sign_coins():
    s = k.Svg(84, 70)
    for (x, y, r) in ((28, 44, 18), (56, 44, 18), (42, 28, 20)):
        coin(s, x, y, r)
    return s.text()


def sign_tick():
    s = k.Svg(80, 70)
    d = "M10,38 L32,60 L72,12"
    s.add(k.path(d, fill="none", stroke=INK, stroke_width=17, stroke_linecap="round", stroke_linejoin="round"))
    s.add(k.path(d, fill="none", stroke="#5ad040", stroke_width=10, stroke_linecap="round", stroke_linejoin="round"))
    return s.text()


def sign_cover():
    s = k.Svg(138, 168)
    s.add(k.rect(0, 0, 138, 168, rx=22, fill="#1e1230", fill_opacity=0.45))
    return s.text()


k.run({
    "bk/loginback.svg": loginback,
    "temp/kuang.svg": menu_frame,
    "temp/home_logo.svg": logo,
    "temp/kuang2.svg": bottom_bar,
    "temp/achievbox.svg": achievbox,
    "sheet/home_start.svg": lambda: wide_button(sym_play, GREEN),
    "sheet/home_help.svg": lambda: wide_button(sym_help, BLUE),
    "sheet/home_setting.svg": lambda: wide_button(sym_gear, PURPLE),
    "sheet/home_achieve.svg": lambda: round_button(sym_trophy, WARM),
    "sheet/home_rank.svg": lambda: round_button(sym_rank, BLUE),
    "sheet/home_video.svg": lambda: round_button(sym_video, GREEN),
    "sheet/home_app.svg": lambda: round_button(sym_apps, PURPLE),
    "sheet/home_dot.svg": dot,
    "sheet/home_badge.svg": badge,
    "sheet/head_numback.svg": num_back,
    "sheet/head_level.svg": head_level,
    "sheet/head_exp.svg": exp_track,
    "sheet/head_exp_fill.svg": exp_fill,
    "sheet/gold.svg": gold_coin,
    "sheet/head_love.svg": head_heart,
    "sheet/head_plus.svg": plus_button,
    "sheet/signiconbox1.svg": lambda: sign_tile(True),
    "sheet/signiconbox2.svg": lambda: sign_tile(False),
    "sheet/signbutton1.svg": lambda: sign_button(True),
    "sheet/signbutton2.svg": lambda: sign_button(False),
    "sheet/sign_coins.svg": sign_coins,
    "sheet/sign_gou.svg": sign_tick,
    "sheet/sign_mask.svg": sign_cover,
})
