"""The first level's teacher: a pointing hand that shows aim, release and tap, and the ring a tap
leaves. Flat warm shapes with the ink outline and a soft shadow, light from the upper left.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
from uikit import INK  # noqa: E402

SKIN = ("#ffe6c8", "#f6c08e", "#c07a48")

# The fingertip is the picture's point of action: (38, 8) of 96 x 112.
HAND = ("M30,14 C30,4 46,4 46,14 L46,50 C48,44 60,44 61,52 C63,46 75,47 75,56 C78,51 89,53 89,62 "
        "L89,84 C89,100 78,108 64,108 L50,108 C40,108 33,103 28,96 L12,72 C7,65 14,58 21,62 L30,70 Z")


def hand():
    s = k.Svg(96, 112)
    light, body, dark = SKIN
    g = s.linear([(0, light, 1), (0.55, body, 1), (1, dark, 1)])
    s.add(k.path(HAND, fill="#000000", fill_opacity=0.3, transform="translate(4,4)"))
    s.add(k.path(HAND, fill=g, stroke=INK, stroke_width=3.2, stroke_linejoin="round"))
    # Knuckle creases and a nail on the pointing finger.
    for d in ("M46,50 L46,62", "M61,52 L61,64", "M75,56 L75,66"):
        s.add(k.path(d, stroke=INK, stroke_width=2, stroke_linecap="round", fill="none", stroke_opacity=0.6))
    s.add(k.path("M33,14 C33,8 43,8 43,14 L43,18 L33,18 Z", fill="#fff4e6", stroke=INK, stroke_width=1.6))
    s.add(k.ellipse(36, 30, 3, 9, fill="#ffffff", fill_opacity=0.45))
    return s.text()


def tap_ring():
    s = k.Svg(96, 96)
    s.add(k.circle(48, 48, 40, fill="none", stroke="#ffffff", stroke_width=7, stroke_opacity=0.9))
    s.add(k.circle(48, 48, 40, fill="none", stroke=INK, stroke_width=2, stroke_opacity=0.5))
    return s.text()


pictures = {
    "sheet/teach_hand.svg": hand,
    "sheet/teach_ring.svg": tap_ring,
}
k.run(pictures)
