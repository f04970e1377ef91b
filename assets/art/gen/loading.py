"""The loading screen: the title picture and its progress bar (frame, fill and shine)."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, TINTS  # noqa: E402


def title():
    # The eight realms in one sweep behind a winding chain of balls and the name.
    s = k.Svg(1280, 960)
    s.add(k.rect(0, 0, 1280, 960, fill=s.linear([(0, "#2a2a6a", 1), (0.5, "#6a4a9a", 1), (1, "#f0a85a", 1)])))
    rnd = random.Random(9)
    for _ in range(90):
        s.add(k.circle(rnd.uniform(0, 1280), rnd.uniform(0, 420), rnd.uniform(0.8, 2), fill="#ffffff",
                       fill_opacity=rnd.uniform(0.3, 0.9)))
    for base, col in ((640, "#4a3a7a"), (720, "#8a5a8a"), (800, "#c07a6a"), (880, "#e8a060")):
        pts = [(x, base + 40 * math.sin(x / 170.0 + base)) for x in range(-20, 1320, 40)]
        s.add(k.poly(pts + [(1300, 980), (-20, 980)], fill=col))
    # The chain: a curve of balls in the seven colours.
    for i in range(26):
        t = i / 25.0
        x = 120 + 1040 * t
        y = 600 + 90 * math.sin(t * math.pi * 2.2)
        ui.ball(s, x, y, 26, TINTS[(i // 2) % 7], outline=False)
    s.add('<text x="640" y="360" text-anchor="middle" font-size="150" font-family="DejaVu Sans" font-weight="bold" '
          'fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round" paint-order="stroke">ORBELA</text>'
          % (s.linear([(0, "#fff8d8", 1), (0.6, "#ffd45a", 1), (1, "#e08a1e", 1)]), INK))
    return s.text()


def bar_frame():
    s = k.Svg(620, 56)
    s.add(k.rect(3, 5, 614, 48, rx=24, fill="#000000", fill_opacity=0.3))
    s.add(k.rect(2, 2, 616, 48, rx=24, fill="#3a2218", stroke="#f7c873", stroke_width=4))
    return s.text()


def bar_fill():
    s = k.Svg(600, 36)
    s.add(k.rect(0, 0, 600, 36, rx=18, fill=s.linear([(0, "#fff1b0", 1), (0.5, "#ffb040", 1), (1, "#e06a1e", 1)])))
    return s.text()


def bar_shine():
    s = k.Svg(600, 36)
    s.add(k.rect(10, 5, 580, 10, rx=5, fill="#ffffff", fill_opacity=0.45))
    return s.text()


k.run({
    "bk/loading.svg": title,
    "temp/loadingPro.svg": bar_frame,
    "temp/loadingProBg.svg": bar_fill,
    "temp/loading_jindutiao3.svg": bar_shine,
})
