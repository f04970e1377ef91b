"""The level select's own pieces: the level button in its three looks (open, the level to play next,
locked), the marker that bobs over the next level, the return button, the map header and its
plates, and the digits on the buttons. Warm rounded shapes like the HUD, the light from upper left.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
from uikit import INK, FONT, WOOD  # noqa: E402

GOLD = ("#fff8d8", "#ffd45a", "#e08a1e")
STONE = ("#d8d4dc", "#8e8a96", "#4a4652")
CELL_W, CELL_H = 26, 36


def disc(s, c, r, colours, glow=None):
    light, body, dark = colours
    if glow:
        s.add(k.circle(c, c, r + 6, fill=s.radial([(0.7, glow, 0.8), (1, glow, 0)])))
    s.add(k.circle(c + 2, c + 4, r, fill="#000000", fill_opacity=0.3))
    s.add(k.circle(c, c, r, fill=s.radial([(0, light, 1), (0.65, body, 1), (1, k.mix(body, dark, 0.6), 1)],
                                          fx=0.36, fy=0.3), stroke=dark, stroke_width=3))
    s.add(k.circle(c, c, r - 9, fill="none", stroke=dark, stroke_width=1.5, stroke_opacity=0.45))
    s.add(k.ellipse(c - r * 0.3, c - r * 0.42, r * 0.42, r * 0.2, angle=-30, fill="#ffffff", fill_opacity=0.45))


def level_button(kind):
    s = k.Svg(88, 88)
    if kind == "open":
        disc(s, 44, 38, WOOD)
    elif kind == "next":
        disc(s, 44, 38, GOLD, glow="#fff2a0")
    else:
        disc(s, 44, 38, STONE)
        # a small padlock low on the disc, under where the number sits
        s.add(k.path("M38,66 v-4 a6,6 0 0 1 12,0 v4", fill="none", stroke=INK, stroke_width=3))
        s.add(k.rect(34, 64, 20, 14, rx=4, fill="#bcb6c4", stroke=INK, stroke_width=2.2))
        s.add(k.circle(44, 71, 2.2, fill=INK))
    return s.text()


def marker():
    # A pin over the next level: gold, with a white star.
    s = k.Svg(48, 60)
    s.add(k.ellipse(26, 57, 10, 3, fill="#000000", fill_opacity=0.3))
    d = "M24,56 C14,42 4,34 4,22 A20,20 0 0 1 44,22 C44,34 34,42 24,56 Z"
    s.add(k.path(d, fill=s.radial([(0, GOLD[0], 1), (0.6, GOLD[1], 1), (1, GOLD[2], 1)], fx=0.35, fy=0.3),
                 stroke=INK, stroke_width=2.4))
    s.add(k.poly(k.star_points(24, 22, 11, 4.6), fill="#ffffff", stroke=INK, stroke_width=1.5))
    return s.text()


def return_button():
    s = k.Svg(84, 84)
    disc(s, 42, 36, ("#9fe0ff", "#3a9ad8", "#1c4a7a"))
    s.add(k.path("M24,42 L40,26 L40,35 L58,35 L58,49 L40,49 L40,58 Z", fill="#ffffff", stroke=INK, stroke_width=2.4,
                 stroke_linejoin="round"))
    return s.text()


def head_back():
    # The strip behind the header: a warm plank the width of the screen, rounded below.
    s = k.Svg(1280, 96)
    s.add(k.rect(0, 0, 1280, 92, fill="#000000", fill_opacity=0.25))
    s.add(k.path("M0,0 H1280 V70 Q1280,86 1264,86 H16 Q0,86 0,70 Z",
                 fill=s.linear([(0, WOOD[0], 1), (0.55, WOOD[1], 1), (1, k.mix(WOOD[1], WOOD[2], 0.5), 1)]),
                 stroke=WOOD[2], stroke_width=3))
    s.add(k.rect(4, 4, 1272, 30, rx=12, fill="#ffffff", fill_opacity=0.2))
    return s.text()


def num_back(w):
    s = k.Svg(w, 40)
    s.add(k.rect(2, 3, w - 4, 34, rx=17, fill="#3a2218", stroke=WOOD[2], stroke_width=3))
    s.add(k.rect(6, 7, w - 12, 12, rx=6, fill="#ffffff", fill_opacity=0.08))
    return s.text()


def exp_fill():
    s = k.Svg(172, 22)
    s.add(k.rect(0, 0, 172, 22, rx=11, fill=s.linear([(0, "#c9a8ff", 1), (0.5, "#8a5ad8", 1), (1, "#3d1a58", 1)])))
    s.add(k.rect(6, 3, 160, 6, rx=3, fill="#ffffff", fill_opacity=0.45))
    return s.text()


def level_badge():
    s = k.Svg(64, 64)
    s.add(k.circle(33, 35, 28, fill="#000000", fill_opacity=0.25))
    s.add(k.poly(k.star_points(32, 32, 30, 21, 8, -90), fill=s.radial([(0, "#9fe0ff", 1), (1, "#1c4a7a", 1)]),
                 stroke="#1c4a7a", stroke_width=3, stroke_linejoin="round"))
    return s.text()


def digits():
    # Ten cells from "0": white figures with an ink stroke under the fill.
    s = k.Svg(CELL_W * 10, CELL_H)
    for i in range(10):
        s.add('<text x="%s" y="29" text-anchor="middle" font-size="30" %s fill="#ffffff" stroke="%s" '
              'stroke-width="5" stroke-linejoin="round" paint-order="stroke">%d</text>'
              % (k.f(CELL_W * i + CELL_W / 2), FONT, INK, i))
    return s.text()


PICTURES = {
    "sheet/sectionbutton1.svg": lambda: level_button("open"),
    "sheet/sectionbutton2.svg": lambda: level_button("next"),
    "sheet/sectionbutton3.svg": lambda: level_button("locked"),
    "sheet/map_marker.svg": marker,
    "sheet/return_button.svg": return_button,
    "sheet/map_numback.svg": lambda: num_back(200),
    "sheet/map_expfill.svg": exp_fill,
    "sheet/map_levelbadge.svg": level_badge,
    "temp/map_head.svg": head_back,
    "temp/mapnum.svg": digits,
}

if __name__ == "__main__":
    k.run(PICTURES)
