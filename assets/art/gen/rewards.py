"""The reward popups: the achievements list's rows (its panel is the sign-in's), check mark, reward box and progress
bar, the achievement banner, the gift boxes with their burst and prizes, and the slot machine with
its reel frame, windows, digits, lights and buttons. Warm wood panels and gold, as the shop.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, FONT, WOOD, HEART, heart_path  # noqa: E402

CREAM = ("#fff4dc", "#f3d9a8", "#a0642a")
GOLD = ("#fff8d8", "#ffd45a", "#e08a1e")
GREEN = ("#c8ff8a", "#4ab040", "#1e5a1a")
BLUE = ("#9fe0ff", "#3a9ad8", "#1c4a7a")
BERRY = ("#ff9ab0", "#e8406a", "#7a1432")
PLUM = ("#d8b0ff", "#8a4ad8", "#3d1a58")


def panel(s, x, y, w, h, r, colours=WOOD, rim=4, shadow=True):
    ui.panel(s, x, y, w, h, r, colours, rim, shade=0.5, shine=0.3, shadow=shadow)


def coin(s, cx, cy, r):
    g = s.radial([(0, "#fff6c0", 1), (0.6, "#ffd45a", 1), (1, "#c0701a", 1)], fy=0.3)
    s.add(k.circle(cx, cy + r * 0.12, r, fill="#000000", fill_opacity=0.25))
    s.add(k.circle(cx, cy, r, fill=g, stroke=INK, stroke_width=max(1.5, r / 9)))
    s.add(k.circle(cx, cy, r * 0.62, fill="none", stroke="#c0701a", stroke_width=max(1.2, r / 10)))
    s.add(k.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.14, angle=-30, fill="#ffffff", fill_opacity=0.7))


def big_panel(w, h, colours, ribbon):
    """A popup panel: wood frame, a cream sheet inside, and a ribbon at the top edge."""
    def draw():
        s = k.Svg(w, h)
        panel(s, 6, 30, w - 12, h - 36, 46, colours, rim=6)
        s.add(k.rect(30, 70, w - 60, h - 110, rx=30, fill="#fff4dc", fill_opacity=0.3, stroke="#fff4dc",
                     stroke_opacity=0.55, stroke_width=2))
        if ribbon:
            light, body, dark = ribbon
            rw = min(w * 0.6, 420)
            x0 = (w - rw) / 2
            s.add(k.path("M{0},14 L{1},14 L{2},44 L{1},74 L{0},74 L{3},44 Z".format(
                k.f(x0), k.f(x0 + rw), k.f(x0 + rw + 22), k.f(x0 - 22)), fill=body, stroke=INK, stroke_width=3,
                stroke_linejoin="round"))
            s.add(k.rect(x0 + 8, 20, rw - 16, 14, rx=7, fill="#ffffff", fill_opacity=0.25))
        return s.text()
    return draw


def row():
    s = k.Svg(650, 86)
    panel(s, 2, 2, 646, 82, 24, CREAM, rim=3)
    s.add(k.circle(48, 43, 30, fill="#ffffff", fill_opacity=0.45, stroke="#a0642a", stroke_width=2))
    return s.text()


def check_mark():
    s = k.Svg(72, 72)
    g = s.radial([(0, "#c8ff8a", 1), (0.7, "#4ab040", 1), (1, "#1e5a1a", 1)], fy=0.3)
    s.add(k.circle(36, 39, 30, fill="#000000", fill_opacity=0.25))
    s.add(k.circle(36, 36, 30, fill=g, stroke=INK, stroke_width=2.4))
    s.add(k.path("M20,37 L32,49 L53,24", fill="none", stroke="#ffffff", stroke_width=8, stroke_linecap="round",
                 stroke_linejoin="round"))
    return s.text()


def reward_box():
    s = k.Svg(110, 36)
    s.add(k.rect(2, 2, 106, 32, rx=16, fill="#3a2218", stroke="#f7c873", stroke_width=2.5))
    coin(s, 20, 18, 12)
    return s.text()


# The achievement's bar leaves room on its right for the figures, which stand on the cream row.
def progress_box():
    s = k.Svg(180, 20)
    s.add(k.rect(1, 1, 178, 18, rx=9, fill="#3a2218", stroke="#8a4a22", stroke_width=2))
    return s.text()


def progress_fill():
    s = k.Svg(172, 12)
    g = s.linear([(0, "#fff6c0", 1), (0.5, "#ffd45a", 1), (1, "#e08a1e", 1)])
    s.add(k.rect(0, 0, 172, 12, rx=6, fill=g))
    s.add(k.rect(6, 2, 160, 3, rx=1.5, fill="#ffffff", fill_opacity=0.5))
    return s.text()


def button(colours, w, h, glyph=None):
    def draw():
        s = k.Svg(w, h)
        panel(s, 3, 3, w - 6, h - 6, h / 2 - 6, colours, rim=3)
        if glyph:
            glyph(s, w, h)
        return s.text()
    return draw


def coin_glyph(s, w, h):
    coin(s, 30, h / 2 - 2, h * 0.28)


def video_glyph(s, w, h):
    cx, cy = 42, h / 2 - 2
    s.add(k.rect(cx - 24, cy - 17, 48, 34, rx=8, fill="#ffffff", stroke=INK, stroke_width=2.4))
    s.add(k.poly([(cx - 7, cy - 10), (cx - 7, cy + 10), (cx + 11, cy)], fill=BERRY[1]))
    s.add('<text x="%s" y="%s" text-anchor="middle" font-size="34" %s fill="#fff8e0" stroke="%s" '
          'stroke-width="4" stroke-linejoin="round" paint-order="stroke">x2</text>'
          % (k.f(w * 0.64), k.f(cy + 12), FONT, INK))


def banner():
    s = k.Svg(760, 120)
    panel(s, 4, -20, 752, 136, 30, PLUM, rim=4)
    s.add(k.circle(70, 56, 38, fill="#ffffff", fill_opacity=0.3, stroke="#f4f0d8", stroke_width=2))
    for x in (150, 610):
        s.add(k.poly(k.star_points(x, 100, 7, 3, n=4, rot=0), fill="#fff6c0", fill_opacity=0.8))
    return s.text()


def gift_box(colours, ribbon):
    def draw():
        s = k.Svg(150, 150)
        light, body, dark = colours
        g = s.linear([(0, light, 1), (0.5, body, 1), (1, dark, 1)], x1=0, y1=0, x2=1, y2=1)
        s.add(k.ellipse(75, 140, 56, 8, fill="#000000", fill_opacity=0.3))
        s.add(k.rect(22, 62, 106, 76, rx=8, fill=g, stroke=INK, stroke_width=3))
        s.add(k.rect(14, 44, 122, 26, rx=8, fill=light, stroke=INK, stroke_width=3))
        s.add(k.rect(66, 44, 18, 94, fill=ribbon, stroke=INK, stroke_width=2.4))
        # The bow.
        for sx in (-1, 1):
            s.add(k.path("M75,44 C{0},10 {1},14 {2},40 Z".format(k.f(75 + sx * 10), k.f(75 + sx * 46),
                                                                   k.f(75 + sx * 40)),
                         fill=ribbon, stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
        s.add(k.circle(75, 42, 9, fill=ribbon, stroke=INK, stroke_width=2.4))
        s.add(k.rect(28, 68, 34, 10, rx=5, fill="#ffffff", fill_opacity=0.3))
        return s.text()
    return draw


def burst():
    s = k.Svg(300, 300)
    c = 150
    g = s.radial([(0, "#fffbe0", 1), (0.35, "#ffd45a", 0.8), (1, "#ffb030", 0)])
    s.add(k.circle(c, c, 148, fill=g))
    for i in range(12):
        a = math.radians(i * 30)
        s.add(k.poly(k.star_points(c + 105 * math.cos(a), c + 105 * math.sin(a), 16, 5, n=4, rot=0),
                     fill="#fff8d8", fill_opacity=0.9))
    s.add(k.poly(k.star_points(c, c, 70, 20, n=4, rot=0), fill="#ffffff", fill_opacity=0.9))
    return s.text()


def give_love():
    s = k.Svg(130, 120)
    g = s.radial([(0, HEART[0], 1), (0.6, HEART[1], 1), (1, HEART[2], 1)], fy=0.3)
    s.add(k.path(heart_path(65, 62, 46), fill="#000000", fill_opacity=0.25, transform="translate(0,5)"))
    s.add(k.path(heart_path(65, 62, 46), fill=g, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    s.add(k.ellipse(46, 44, 12, 8, angle=-30, fill="#ffffff", fill_opacity=0.7))
    s.add('<text x="104" y="112" text-anchor="middle" font-size="34" %s fill="#fff8e0" stroke="%s" '
          'stroke-width="4" stroke-linejoin="round" paint-order="stroke">+1</text>' % (FONT, INK))
    return s.text()


def gift_gold():
    s = k.Svg(150, 120)
    for cx, cy, r in ((40, 86, 24), (110, 86, 24), (75, 92, 26), (56, 62, 24), (96, 60, 24), (76, 36, 26)):
        coin(s, cx, cy, r)
    return s.text()


def reel_frame():
    s = k.Svg(500, 220)
    panel(s, 2, 2, 496, 216, 34, ("#8a6ad8", "#4a2a8a", "#1a0e3a"), rim=5)
    return s.text()


def reel_window():
    s = k.Svg(120, 150)
    g = s.linear([(0, "#c8b89a", 1), (0.2, "#fff8ea", 1), (0.8, "#fff8ea", 1), (1, "#c8b89a", 1)])
    s.add(k.rect(0, 0, 120, 150, rx=12, fill=g, stroke=INK, stroke_width=3))
    return s.text()


def slot_digits():
    chars = "0123456789"
    s = k.Svg(80 * len(chars), 110)
    g = s.linear([(0, "#ff9ab0", 1), (0.5, "#e8406a", 1), (1, "#7a1432", 1)])
    for i, ch in enumerate(chars):
        s.add('<text x="%s" y="92" text-anchor="middle" font-size="96" %s fill="%s" stroke="%s" '
              'stroke-width="4" stroke-linejoin="round" paint-order="stroke">%s</text>'
              % (k.f(80 * i + 40), FONT, g, INK, ch))
    return s.text()


def lights(phase):
    """Bulbs round the reel frame; the two pictures light every other bulb."""
    def draw():
        w, h = 560, 280
        s = k.Svg(w, h)
        pts = []
        n_top, n_side = 12, 5
        for i in range(n_top):
            x = 20 + i * (w - 40) / (n_top - 1)
            pts += [(x, 14), (x, h - 14)]
        for i in range(1, n_side):
            y = 14 + i * (h - 28) / n_side
            pts += [(14, y), (w - 14, y)]
        for idx, (x, y) in enumerate(pts):
            lit = (idx // 2 + phase) % 2 == 0
            if lit:
                g = s.radial([(0, "#ffffff", 1), (0.4, "#fff6a0", 1), (1, "#ffb030", 0)])
                s.add(k.circle(x, y, 13, fill=g))
                s.add(k.circle(x, y, 6, fill="#fffbe0", stroke="#e08a1e", stroke_width=1.5))
            else:
                s.add(k.circle(x, y, 6, fill="#8a4a22", stroke=INK, stroke_width=1.5))
        return s.text()
    return draw


pictures = {
    "temp/achievarticle.svg": row,
    "temp/achievboxt.svg": banner,
    "temp/giftbox.svg": big_panel(700, 520, WOOD, BERRY),
    "temp/stagerewardbox.svg": big_panel(640, 560, WOOD, PLUM),
    "temp/boxst1.svg": reel_frame,
    "temp/slotwindow.svg": reel_window,
    "temp/slotnum.svg": slot_digits,
    "temp/atmosphere1.svg": lights(0),
    "temp/atmosphere2.svg": lights(1),
    "sheet/ach_gou.svg": check_mark,
    "sheet/ach_rewardbox.svg": reward_box,
    "sheet/ach_probox.svg": progress_box,
    "sheet/ach_pro.svg": progress_fill,
    "sheet/ach_btn.svg": button(GREEN, 110, 40),
    "sheet/ach_get.svg": button(GOLD, 150, 64, coin_glyph),
    "sheet/giftbox1.svg": gift_box(BERRY, "#ffd45a"),
    "sheet/giftbox2.svg": gift_box(BLUE, "#ff9ab0"),
    "sheet/giftbox3.svg": gift_box(GREEN, "#fff6c0"),
    "sheet/giftburst.svg": burst,
    "sheet/givelove.svg": give_love,
    "sheet/giftgold.svg": gift_gold,
    "sheet/gift_btn.svg": button(BLUE, 200, 70),
    "sheet/slot_spin.svg": button(BERRY, 220, 84),
    "sheet/slot_video.svg": button(GREEN, 220, 84, video_glyph),
}
k.run(pictures)
