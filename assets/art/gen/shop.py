"""The lives shop and the level-up plate: offer tiles, hearts, buy buttons, the plate with its
ribbon and the turning light ring. Same warm wood and rounded rims as the HUD.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, FONT, WOOD, HEART, heart_path  # noqa: E402

NIGHT = ("#6a7ad8", "#38428e", "#1a1e4a")


def panel(s, x, y, w, h, r, colours=WOOD, rim=4):
    ui.panel(s, x, y, w, h, r, colours, rim, shade=0.5, shine=0.3)


def big_panel(w, h, colours):
    def draw():
        s = k.Svg(w, h)
        panel(s, 6, 6, w - 12, h - 12, 46, colours, rim=6)
        # An inner sheet where the contents sit.
        s.add(k.rect(34, 70, w - 68, h - 110, rx=30, fill="#fff4dc", fill_opacity=0.28, stroke="#fff4dc",
                     stroke_opacity=0.5, stroke_width=2))
        for cx in (60, w - 60):
            s.add(k.circle(cx, 40, 9, fill="#fff0c8", stroke=INK, stroke_width=2))
        return s.text()
    return draw


def score_box():
    s = k.Svg(420, 150)
    g = s.linear([(0, "#3a2218", 1), (1, "#1e120c", 1)])
    s.add(k.rect(4, 4, 412, 142, rx=28, fill=g, stroke="#f7c873", stroke_width=4))
    s.add(k.rect(16, 12, 388, 30, rx=15, fill="#ffffff", fill_opacity=0.08))
    return s.text()


def button(colours, w=190, h=74):
    def draw():
        s = k.Svg(w, h)
        panel(s, 3, 3, w - 6, h - 6, h / 2 - 6, colours, rim=3)
        return s.text()
    return draw


def round_button(colours, glyph):
    def draw():
        s = k.Svg(72, 72)
        light, body, dark = colours
        g = s.radial([(0, light, 1), (0.7, body, 1), (1, dark, 1)], fy=0.3)
        s.add(k.circle(36, 39, 31, fill="#000000", fill_opacity=0.25))
        s.add(k.circle(36, 36, 31, fill=g, stroke=dark, stroke_width=3))
        s.add(glyph)
        return s.text()
    return draw


CROSS = k.path("M24,24 L48,48 M48,24 L24,48", stroke="#ffffff", stroke_width=8, stroke_linecap="round")


def heart(size):
    def draw():
        s = k.Svg(size, size)
        c = size / 2
        g = s.radial([(0, HEART[0], 1), (0.6, HEART[1], 1), (1, HEART[2], 1)], fy=0.3)
        s.add(k.path(heart_path(c, c + size * 0.04, size * 0.4), fill=g, stroke=INK, stroke_width=max(2, size / 24),
                     stroke_linejoin="round"))
        s.add(k.ellipse(c - size * 0.17, c - size * 0.12, size * 0.09, size * 0.06, angle=-30, fill="#ffffff",
                        fill_opacity=0.7))
        return s.text()
    return draw


def plus_one():
    s = k.Svg(60, 36)
    s.add('<text x="30" y="29" text-anchor="middle" font-size="28" %s fill="#fff8d8" stroke="%s" '
          'stroke-width="3" stroke-linejoin="round" paint-order="stroke">+1</text>' % (FONT, INK))
    return s.text()


def gauge(fill):
    # The fail gauge: a ring seen as a pie; the progress timer reveals it from the top.
    def draw():
        s = k.Svg(160, 160)
        if fill:
            g = s.radial([(0, "#fff2a0", 1), (0.7, "#ffb030", 1), (1, "#e0601a", 1)])
            s.add(k.circle(80, 80, 76, fill=g))
            s.add(k.circle(80, 80, 54, fill="#000000", fill_opacity=0.0))
        else:
            s.add(k.circle(80, 80, 76, fill="#3a2218", stroke="#f7c873", stroke_width=4))
            s.add(k.circle(80, 80, 54, fill="#1e120c"))
        return s.text()
    return draw


def shop_tile():
    s = k.Svg(140, 236)
    panel(s, 3, 3, 134, 230, 24, ("#fff0d0", "#f0c890", "#a0642a"), rim=3)
    return s.text()


def lives_offer(n):
    def draw():
        s = k.Svg(130, 110)
        spots = {1: [(65, 58, 34)], 3: [(40, 66, 24), (90, 66, 24), (65, 42, 28)],
                 5: [(30, 72, 20), (100, 72, 20), (48, 46, 22), (82, 46, 22), (65, 70, 26)]}[n]
        for cx, cy, r in spots:
            g = s.radial([(0, HEART[0], 1), (0.6, HEART[1], 1), (1, HEART[2], 1)], fy=0.3)
            s.add(k.path(heart_path(cx, cy, r), fill=g, stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
        s.add('<text x="112" y="104" text-anchor="end" font-size="26" %s fill="#fff8d8" stroke="%s" '
              'stroke-width="3" paint-order="stroke">x%d</text>' % (FONT, INK, n))
        return s.text()
    return draw


def gold_icon():
    s = k.Svg(56, 56)
    g = s.radial([(0, "#fff6c0", 1), (0.6, "#ffd45a", 1), (1, "#c0701a", 1)], fy=0.3)
    s.add(k.circle(28, 28, 24, fill=g, stroke=INK, stroke_width=2.5))
    s.add(k.circle(28, 28, 15, fill="none", stroke="#c0701a", stroke_width=2.5))
    s.add(k.path("M28,18 L28,38", stroke="#c0701a", stroke_width=4, stroke_linecap="round"))
    return s.text()


def exp_icon():
    s = k.Svg(56, 56)
    g = s.radial([(0, "#d8fff0", 1), (0.6, "#4ad0a0", 1), (1, "#1a6a50", 1)], fy=0.3)
    s.add(k.poly(k.star_points(28, 30, 25, 11), fill=g, stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
    return s.text()


def exp_bar(fill):
    def draw():
        s = k.Svg(360, 30)
        if fill:
            g = s.linear([(0, "#d8fff0", 1), (0.5, "#4ad0a0", 1), (1, "#1a6a50", 1)])
            s.add(k.rect(0, 0, 360, 30, rx=15, fill=g))
            s.add(k.rect(8, 4, 344, 8, rx=4, fill="#ffffff", fill_opacity=0.4))
        else:
            s.add(k.rect(0, 0, 360, 30, rx=15, fill="#1e120c", stroke="#8a4a22", stroke_width=3))
        return s.text()
    return draw


def digits():
    # "/0123456789" in cells of 25 x 41: the leading cell draws a plus for the gains.
    chars = "+0123456789"
    s = k.Svg(25 * len(chars), 41)
    g = s.linear([(0, "#fffbe0", 1), (1, "#ffc040", 1)], x1=0, y1=0.2, x2=0, y2=0.9)
    for i, ch in enumerate(chars):
        s.add('<text x="%s" y="34" text-anchor="middle" font-size="34" %s fill="%s" stroke="%s" '
              'stroke-width="2.6" stroke-linejoin="round" paint-order="stroke">%s</text>'
              % (k.f(25 * i + 12.5), FONT, g, INK, ch))
    return s.text()


def level_plate():
    s = k.Svg(560, 420)
    panel(s, 10, 60, 540, 350, 50, ("#ffe89a", "#f0a030", "#8a4a22"), rim=6)
    # A ribbon banner over the plate.
    s.add(k.path("M40,40 L520,40 L500,110 L520,180 L40,180 L60,110 Z", fill="#e8406a", stroke=INK,
                 stroke_width=4, stroke_linejoin="round"))
    # The words come from the language table, drawn over the ribbon by the dialog.
    s.add(k.rect(70, 50, 420, 18, rx=9, fill="#ffffff", fill_opacity=0.18))
    return s.text()


def light_ring():
    s = k.Svg(720, 720)
    c = 360
    g = s.radial([(0, "#fff6c0", 0.9), (0.5, "#ffd45a", 0.35), (1, "#ffb030", 0)])
    for i in range(16):
        a = math.radians(i * 22.5)
        b = math.radians(i * 22.5 + 9)
        s.add(k.poly([(c, c), (c + 360 * math.cos(a), c + 360 * math.sin(a)),
                      (c + 360 * math.cos(b), c + 360 * math.sin(b))], fill=g))
    return s.text()


def title_plate(w, h):
    # A plain plate for a title; the words are a text of the language table over it.
    def draw():
        s = k.Svg(w, h)
        s.add(k.rect(4, 6, w - 8, h - 12, rx=(h - 12) / 2, fill="#000000", fill_opacity=0.18))
        return s.text()
    return draw


GREEN = ("#c8ff8a", "#4ab040", "#1e5a1a")
BLUE = ("#9fe0ff", "#3a9ad8", "#1c4a7a")
ORANGE = ("#ffe08a", "#f0a030", "#8a4a22")
RED = ("#ffb0a0", "#e04a3a", "#7a1a12")
GREY = ("#e0e0e0", "#9a9a9a", "#4a4a4a")

pictures = {
    "temp/buyarrangement.svg": shop_tile,
    "temp/shengji.svg": level_plate,
    "temp/shengjilight.svg": light_ring,
    "sheet/btn_buy.svg": button(GREEN, 140, 60),
    "sheet/btn_buy_grey.svg": button(GREY, 140, 60),
    # The two answers of a question: the safe one green, the one that ends something red.
    "sheet/btn_answer_yes.svg": button(GREEN, 180, 68),
    "sheet/btn_answer_no.svg": button(RED, 180, 68),
    "sheet/buylove1.svg": lives_offer(1),
    "sheet/buylove3.svg": lives_offer(3),
    "sheet/buylove5.svg": lives_offer(5),
    "sheet/buyloveone.svg": heart(48),
    "sheet/lives_icon.svg": heart(64),
    "sheet/title_shop.svg": title_plate(420, 70),
}
k.run(pictures)
