"""The level's panels and buttons: the HUD strip, progress bar, level plate, pause button,
the shooter's body and the combo badge. Warm, rounded, with a soft inner light and a dark rim.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
from uikit import INK, FONT, WOOD  # noqa: E402



def panel(s, x, y, w, h, r, colours=WOOD, rim=3):
    light, body, dark = colours
    g = s.linear([(0, light, 1), (0.5, body, 1), (1, k.mix(body, dark, 0.5), 1)])
    s.add(k.rect(x + 1, y + 3, w - 2, h - 2, rx=r, fill="#000000", fill_opacity=0.25))
    s.add(k.rect(x, y, w, h - 2, rx=r, fill=g, stroke=dark, stroke_width=rim))
    s.add(k.rect(x + rim + 2, y + rim + 1, w - 2 * rim - 4, (h - 2 * rim) * 0.42, rx=max(1, r - rim - 2),
                 fill="#ffffff", fill_opacity=0.22))


def hud_panel():
    s = k.Svg(760, 80)
    panel(s, 4, 4, 752, 72, 30)
    return s.text()


def bar_frame():
    s = k.Svg(300, 36)
    s.add(k.rect(2, 2, 296, 32, rx=16, fill="#3a2218", stroke="#8a4a22", stroke_width=3))
    s.add(k.rect(6, 6, 288, 24, rx=12, fill="#1e120c"))
    return s.text()


def bar_fill():
    s = k.Svg(288, 24)
    g = s.linear([(0, "#c8ff8a", 1), (0.5, "#6ad04a", 1), (1, "#2e8a2a", 1)])
    s.add(k.rect(0, 0, 288, 24, rx=12, fill=g))
    s.add(k.rect(6, 3, 276, 7, rx=3.5, fill="#ffffff", fill_opacity=0.4))
    return s.text()


def level_plate():
    s = k.Svg(120, 64)
    # The word for "level" is a label of the player's language over the left end.
    panel(s, 3, 3, 114, 58, 26, ("#9fe0ff", "#3a9ad8", "#1c4a7a"))
    return s.text()


def pause_button(pressed):
    s = k.Svg(68, 68)
    c = ("#ffe08a", "#f0a030", "#8a4a22") if not pressed else ("#e8c070", "#c87a20", "#6a3412")
    g = s.radial([(0, c[0], 1), (0.7, c[1], 1), (1, c[2], 1)], fy=0.3)
    s.add(k.circle(34, 36, 30, fill="#000000", fill_opacity=0.25))
    s.add(k.circle(34, 34 + (2 if pressed else 0), 30, fill=g, stroke=c[2], stroke_width=3))
    dy = 2 if pressed else 0
    for x in (24, 38):
        s.add(k.rect(x, 20 + dy, 8, 28, rx=3, fill="#ffffff", stroke=INK, stroke_width=2))
    return s.text()


def shooter():
    # Seen from above: a round turret with side grips and a short barrel toward +y (the top of
    # the picture); the current ball sits in the hub, the next one in the window at the back.
    s = k.Svg(150, 160)
    cx, cy = 75, 92
    s.add(k.circle(cx, cy + 5, 58, fill="#000000", fill_opacity=0.28))
    for side in (-1, 1):
        x = cx + side * 56
        s.add(k.rect(x - 11, cy - 20, 22, 40, rx=9, fill="#8a4a22", stroke=INK, stroke_width=2.5))
        s.add(k.rect(x - 6, cy - 14, 12, 28, rx=5, fill="#f7c873", fill_opacity=0.6))
    base = s.radial([(0, "#fbe2a8", 1), (0.55, "#e09a48", 1), (1, "#8a4a22", 1)], fx=0.38, fy=0.32)
    s.add(k.circle(cx, cy, 52, fill=base, stroke=INK, stroke_width=3))
    s.add(k.circle(cx, cy, 44, fill="none", stroke="#fff0c8", stroke_width=1.5, stroke_opacity=0.5))
    barrel = s.linear([(0, "#7a3e1c", 1), (0.45, "#f7c873", 1), (1, "#7a3e1c", 1)], x1=0, y1=0, x2=1, y2=0)
    s.add(k.path("M55,70 L58,12 L92,12 L95,70 Z", fill=barrel, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    s.add(k.rect(52, 6, 46, 12, rx=5, fill="#d98a3a", stroke=INK, stroke_width=2.5))
    s.add(k.poly([(75, 22), (82, 32), (68, 32)], fill="#fff6d0", stroke=INK, stroke_width=1.2))
    # The hub of the current ball and the window of the next.
    s.add(k.circle(cx, 68, 29, fill="#3a1c10", stroke="#f7c873", stroke_width=3.5))
    s.add(k.circle(cx, 126, 21, fill="#3a1c10", stroke="#f7c873", stroke_width=2.5))
    for a in (-50, -25, 25, 50):
        x, y = cx + 48 * math.sin(math.radians(180 + a)), cy - 48 * math.cos(math.radians(180 + a))
        s.add(k.circle(x, y, 3, fill="#fff0c8", stroke=INK, stroke_width=1.2))
    return s.text()


def combo_badge():
    s = k.Svg(340, 150)
    burst = s.radial([(0, "#fff2a0", 0.9), (0.6, "#ffb030", 0.5), (1, "#ff7a1a", 0)])
    s.add(k.ellipse(170, 75, 168, 74, fill=burst))
    # The word for "combo" is a label of the player's language over the left of the panel.
    panel(s, 20, 30, 300, 92, 40, ("#ff9ab0", "#e8406a", "#7a1432"))
    s.add('<text x="226" y="92" text-anchor="middle" font-size="30" %s fill="#ffe070" stroke="%s" '
          'stroke-width="4" paint-order="stroke">x</text>' % (FONT, "#7a1432"))
    return s.text()


pictures = {
    "sheet/hud_panel.svg": hud_panel,
    "sheet/hud_bar.svg": bar_frame,
    "sheet/hud_bar_fill.svg": bar_fill,
    "sheet/hud_level.svg": level_plate,
    "sheet/hud_pause.svg": lambda: pause_button(False),
    "sheet/hud_pause_down.svg": lambda: pause_button(True),
    "sheet/emitter_back.svg": shooter,
    "sheet/combo_badge.svg": combo_badge,
}
k.run(pictures)
