"""The web app's icon, drawn from the game's own art: a chain of the seven ball tints curling into
the violet end swirl over the home screen's dusk sky. Writes the SVG and, through rsvg-convert, the
PNG sizes the manifest names into web/page/icons/.

    python3 web/icon/make_icon.py

The picture fills its square edge to edge (a phone crops it to its own mask), and everything that
matters lies inside the middle circle of 80 %, so the "maskable" copy is the same picture.
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
from uikit import INK, TINTS, ball  # noqa: E402

OUT = os.path.join(HERE, "..", "page", "icons")
SIZE = 512


def swirl(s, cx, cy, r):
    halo = s.radial([(0, "#2a0f3a", 1), (0.55, "#3d1a58", 1), (0.78, "#7a4aa8", 0.85), (1, "#b58cff", 0)])
    s.add(k.circle(cx, cy, r, fill=halo))
    for i in range(3):
        for rr, colour, width, turn in ((0.62, "#c9a8ff", 0.07, 0), (0.38, "#e8d8ff", 0.05, 60)):
            a = r * rr
            s.add(k.path("M%s,%s m%s,0 a%s,%s 0 0 1 %s,%s" % (k.f(cx), k.f(cy), k.f(-a), k.f(a), k.f(a), k.f(a),
                                                             k.f(-a)),
                         fill="none", stroke=colour, stroke_width=k.f(r * width), stroke_opacity=0.75,
                         stroke_linecap="round", transform="rotate(%d %s %s)" % (i * 120 + turn, k.f(cx), k.f(cy))))
    well = s.radial([(0, "#05020a", 1), (0.7, "#120822", 1), (1, "#2a1444", 1)])
    s.add(k.circle(cx, cy, r * 0.24, fill=well))


def icon():
    s = k.Svg(SIZE, SIZE)
    c = SIZE / 2
    s.add(k.rect(0, 0, SIZE, SIZE, fill=s.linear([(0, "#161a40", 1), (0.45, "#4a4670", 1), (0.8, "#c07a6a", 1),
                                                 (1, "#f0a85a", 1)])))
    # A few stars in the corners, outside the safe circle: decoration a mask may cut.
    for (x, y, r) in ((48, 60, 3), (90, 30, 2), (450, 52, 3), (470, 110, 2), (30, 140, 2), (410, 24, 2)):
        s.add(k.circle(x, y, r, fill="#f4f0d8", fill_opacity=0.8))
    # The swirl a little above the middle, and the chain curling into it from the lower left: each
    # ball smaller as it nears the mouth, the front (largest) one last in the list so it is on top.
    sx, sy = c, c - 6
    swirl(s, sx, sy, 96)
    # Walk a spiral outwards from the mouth; each ball touches the one before it and grows with its
    # distance, as a chain seen in depth. The walk stops inside the safe circle.
    balls = []
    theta, prev = math.radians(200), None
    i = 0
    while True:
        dist = 58 + 26 * theta / math.pi
        r = 10 + 0.2 * dist
        x, y = sx + dist * math.cos(theta), sy + dist * math.sin(theta)
        if math.hypot(x - c, y - c) + r > SIZE * 0.4:
            break
        if prev is None or math.hypot(x - prev[0], y - prev[1]) >= prev[2] + r - 1:
            balls.append((x, y, r, TINTS[i % len(TINTS)]))
            prev = balls[-1]
            i += 1
        theta += 0.01
    # The front of the chain is drawn last, on top; the mouth swallows the first ones.
    for x, y, r, tint in balls:
        ball(s, x, y, r, tint)
    # An ink ring keeps the big front ball readable at 48 pixels.
    x, y, r, _ = balls[-1]
    s.add(k.circle(x, y, r + 1, fill="none", stroke=INK, stroke_width=4))
    return s.text()


def main():
    os.makedirs(OUT, exist_ok=True)
    svg = os.path.join(OUT, "icon.svg")
    with open(svg, "w", encoding="utf-8") as fh:
        fh.write(icon())
    for size in (192, 512):
        png = os.path.join(OUT, "icon-%d.png" % size)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
