"""Colour symbols: one bold shape per ball colour, drawn over the ball when the player turns them
on, so that the colours can be told apart without seeing them. White with an ink outline, like the
effect icons, so that each reads on a ball of any tint; the shapes differ in outline, not in size.

  1 green triangle, 2 red square, 3 yellow star, 4 blue ring, 5 magenta heart, 6 orange diamond,
  7 cyan cross.

Also the two switches of the settings popup, their row icons, and the red glow the end swirl shows
when a chain comes close.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402

INK = "#2b1a2e"
SIZE = 30
C = SIZE / 2


def styled(element_fn):
    s = k.Svg(SIZE, SIZE)
    # A soft dark halo under the outline keeps the shape apart from a pale ball.
    element_fn(s, stroke=INK, stroke_width=5, stroke_opacity=0.35, fill="none", stroke_linejoin="round")
    element_fn(s, fill="#ffffff", stroke=INK, stroke_width=2.4, stroke_linejoin="round")
    return s.text()


def triangle(s, **a):
    s.add(k.poly([(C, 4), (C + 11, 24), (C - 11, 24)], **a))


def square(s, **a):
    s.add(k.rect(C - 9, C - 9, 18, 18, rx=2.5, **a))


def star(s, **a):
    s.add(k.poly(k.star_points(C, C + 1, 12, 5.2, 5, -90), **a))


def ring(s, **a):
    if a.get("fill") == "none":
        s.add(k.circle(C, C, 10, **a))
        return
    # A thick ring: white band between two ink circles.
    s.add(k.circle(C, C, 10, fill="none", stroke=INK, stroke_width=8.4))
    s.add(k.circle(C, C, 10, fill="none", stroke="#ffffff", stroke_width=4))


def heart(s, **a):
    s.add(k.path("M15,25 C8,20 4,16 4,11 C4,7.5 6.8,5 10,5 C12.3,5 14,6.4 15,8.4 C16,6.4 17.7,5 20,5 "
                 "C23.2,5 26,7.5 26,11 C26,16 22,20 15,25 Z", **a))


def diamond(s, **a):
    s.add(k.poly([(C, 3), (C + 11, C), (C, 27), (C - 11, C)], **a))


def cross(s, **a):
    s.add(k.path("M12,4 H18 V12 H26 V18 H18 V26 H12 V18 H4 V12 H12 Z", **a))


SHAPES = [triangle, square, star, ring, heart, diamond, cross]


def switch(on):
    s = k.Svg(96, 48)
    track = s.linear([(0, "#c8f0a0", 1), (1, "#3a8a2a", 1)]) if on else s.linear([(0, "#d8d8e0", 1), (1, "#7a7a8a", 1)])
    s.add(k.rect(3, 6, 90, 38, rx=19, fill="#000000", fill_opacity=0.25))
    s.add(k.rect(2, 3, 90, 38, rx=19, fill=track, stroke=INK, stroke_width=2.4))
    x = 70 if on else 24
    knob = s.radial([(0, "#ffffff", 1), (1, "#e0e4ec", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(x, 22, 15, fill=knob, stroke=INK, stroke_width=2.4))
    if on:
        s.add(k.path("M17,22 L24,29 L36,14", fill="none", stroke="#ffffff", stroke_width=5, stroke_linecap="round",
                     stroke_linejoin="round"))
    else:
        s.add(k.circle(70, 22, 7, fill="none", stroke="#ffffff", stroke_width=4))
    return s.text()


def icon_symbols():
    s = k.Svg(60, 60)
    s.add(k.circle(30, 30, 27, fill="#ffffff", stroke=INK, stroke_width=2.4))
    for cx, colour, shape in ((21, "#fb342a", square), (39, "#33ec1d", triangle)):
        s.add(k.circle(cx, 32, 11, fill=colour, stroke=INK, stroke_width=1.8))
        inner = k.Svg(SIZE, SIZE)
        shape(inner, fill="#ffffff", stroke=INK, stroke_width=3)
        s.add('<g transform="translate(%s %s) scale(0.5)">%s</g>' % (k.f(cx - 7.5), k.f(32 - 7.5), "".join(inner.body)))
    return s.text()


def icon_danger():
    s = k.Svg(60, 60)
    s.add(k.circle(30, 30, 27, fill="#ffffff", stroke=INK, stroke_width=2.4))
    s.add(k.path("M30,48 C19,40 12,33 12,25 C12,19.5 16.2,15.5 21,15.5 C24.6,15.5 27.6,17.6 30,21 C32.4,17.6 "
                 "35.4,15.5 39,15.5 C43.8,15.5 48,19.5 48,25 C48,33 41,40 30,48 Z", fill="#e8406a", stroke=INK,
                 stroke_width=2.4, stroke_linejoin="round"))
    s.add(k.path("M14,30 L23,30 L26,24 L30,36 L34,27 L36,30 L46,30", fill="none", stroke="#ffffff", stroke_width=3,
                 stroke_linecap="round", stroke_linejoin="round"))
    return s.text()


def danger_glow():
    # A red ring of light that the end swirl shows, pulsing, while a chain is close to it.
    s = k.Svg(160, 160)
    g = s.radial([(0, "#ff3020", 0), (0.35, "#ff3020", 0.15), (0.55, "#ff4030", 0.85), (0.72, "#ff8060", 0.6),
                  (1, "#ff2010", 0)])
    s.add(k.circle(80, 80, 80, fill=g))
    return s.text()


pictures = {"sheet/cbmark%d.svg" % (i + 1): (lambda f=f: styled(f)) for i, f in enumerate(SHAPES)}
pictures.update({
    "sheet/set_switch_on.svg": lambda: switch(True),
    "sheet/set_switch_off.svg": lambda: switch(False),
    "sheet/set_symbols.svg": icon_symbols,
    "sheet/set_danger.svg": icon_danger,
    "sheet/danger_glow.svg": danger_glow,
})
k.run(pictures)
