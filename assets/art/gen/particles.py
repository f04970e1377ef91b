"""Particle textures: white or pale so that the particle colours tint them."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402


def spark():
    s = k.Svg(32, 32)
    s.add(k.circle(16, 16, 15.5, fill=s.radial([(0, "#ffffff", 1), (0.35, "#ffffff", 0.7), (1, "#ffffff", 0)])))
    return s.text()


def snowflake():
    s = k.Svg(32, 32)
    s.add(k.circle(16, 16, 15, fill=s.radial([(0, "#ffffff", 0.5), (1, "#ffffff", 0)])))
    for a in range(0, 180, 60):
        s.add(k.path("M16,3 L16,29", stroke="#ffffff", stroke_width=2.2, stroke_linecap="round",
                     transform="rotate(%d 16 16)" % a))
        for sgn in (-1, 1):
            s.add(k.path("M16,8 L%d,5 M16,24 L%d,27" % (16 + sgn * 4, 16 + sgn * 4), stroke="#ffffff",
                         stroke_width=1.5, stroke_linecap="round", transform="rotate(%d 16 16)" % a))
    return s.text()


def bubble():
    s = k.Svg(32, 32)
    s.add(k.circle(16, 16, 13.5, fill=s.radial([(0, "#ffffff", 0.05), (0.8, "#ffffff", 0.2), (1, "#ffffff", 0.6)]),
                   stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.9))
    s.add(k.ellipse(11, 10, 4, 2.5, angle=-40, fill="#ffffff", fill_opacity=0.9))
    return s.text()


def leaf():
    # A five-lobed leaf, pale so that the particle colours turn it red, orange or gold.
    s = k.Svg(32, 32)
    pts = []
    for i in range(10):
        r = 14 if i % 2 == 0 else 6
        a = math.radians(-90 + i * 36)
        pts.append((16 + r * math.cos(a), 17 + r * math.sin(a)))
    s.add(k.poly(pts, fill="#fff4e0", stroke="#e8d0b0", stroke_width=1, stroke_linejoin="round"))
    s.add(k.path("M16,17 L16,31", stroke="#e8d0b0", stroke_width=1.5))
    return s.text()


def coin_texture():
    s = k.Svg(32, 32)
    g = s.radial([(0, "#fff4b0", 1), (0.6, "#ffc83a", 1), (1, "#b87414", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(16, 16, 14, fill=g, stroke="#7a4a10", stroke_width=1.6))
    s.add(k.circle(16, 16, 9, fill="none", stroke="#fff0a0", stroke_width=1.4, stroke_opacity=0.8))
    return s.text()


def heart():
    # Pale, so that the particle colours give it its pink.
    s = k.Svg(32, 32)
    s.add(k.path("M16,28 C6,20 2,14 2,9 C2,5 5,2 9,2 C12,2 14.5,4 16,7 C17.5,4 20,2 23,2 C27,2 30,5 30,9 "
                 "C30,14 26,20 16,28 Z", fill="#fff0f4", stroke="#ffc0d0", stroke_width=1.2))
    s.add(k.ellipse(9.5, 8.5, 3.5, 2.2, angle=-30, fill="#ffffff"))
    return s.text()


k.run({
    "particles/coins_1.svg": coin_texture,
    "particles/love_use.svg": heart,
    "particles/fire.svg": spark,
    "particles/xuehua.svg": snowflake,
    "particles/paopao.svg": bubble,
    "particles/fengye_1.svg": leaf,
})
