"""The small pictures of a level in play: effect icons, marks, the aim line, score digits.

Icons are drawn bold with a dark outline so that they read on a ball of any colour.
"""
import math
import re
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402

INK = "#2b1a2e"       # outline of every icon: a warm near-black
GOLD = "#ffd45a"
GOLD_DEEP = "#e08a1e"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def icon(draw):
    # A dark badge with a light rim behind the glyph, so a special ball reads on any colour.
    s = k.Svg(40, 40)
    s.add(k.circle(20, 20, 19, fill="#2b1a2e", fill_opacity=0.62, stroke="#fff6d0", stroke_width=2))
    draw(s)
    return s.text()


def flame(s):
    g = s.linear([(0, "#fff3a0", 1), (0.45, "#ffb228", 1), (1, "#e0361c", 1)], x1=0, y1=0, x2=0, y2=1)
    d = ("M20,3 C24,10 31,13 31,23 C31,31 26,37 20,37 C14,37 9,31 9,24 C9,18 12,15 14,11 "
         "C15,15 16,17 18,18 C17,12 18,7 20,3 Z")
    s.add(k.path(d, fill=g, stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
    s.add(k.path("M20,19 C23,23 25,25 25,29 C25,32.5 22.8,34.5 20,34.5 C17.2,34.5 15,32.5 15,29.5 "
                 "C15,26 18,24 20,19 Z", fill="#fff6c8"))


def bolt(s):
    g = s.linear([(0, "#fffbd0", 1), (0.5, "#ffe34a", 1), (1, "#f2a81c", 1)])
    pts = [(24, 2), (9, 22), (18.5, 22), (14, 38), (31, 15), (21.5, 15), (27, 2)]
    s.add(k.poly(pts, fill=g, stroke=INK, stroke_width=2.4, stroke_linejoin="round"))


def hourglass_icon(s, size=40):
    m = size / 40.0
    wood = "#9a5a2c"
    sand = s.linear([(0, "#ffe9a8", 1), (1, "#f2b74a", 1)])
    glass = "#eaf6ff"
    s.add(k.path(k_scale("M11,7 L29,7 C29,15 22,17 22,20 C22,23 29,25 29,33 L11,33 C11,25 18,23 18,20 "
                         "C18,17 11,15 11,7 Z", m), fill=glass, fill_opacity=0.92, stroke=INK,
                 stroke_width=2 * m, stroke_linejoin="round"))
    s.add(k.path(k_scale("M14,12 L26,12 C25,15 21,17 20,19 C19,17 15,15 14,12 Z", m), fill=sand))
    s.add(k.path(k_scale("M13.5,32 C14.5,27 18,26 20,23 C22,26 25.5,27 26.5,32 Z", m), fill=sand))
    for y in (4, 33):
        s.add(k.rect(8 * m, y * m, 24 * m, 3.5 * m, rx=1.6 * m, fill=wood, stroke=INK, stroke_width=1.6 * m))


def k_scale(d, m):
    """Scales every number of a path: the icon is drawn on a 40-unit grid."""
    if m == 1:
        return d
    return re.sub(r"-?\d+(?:\.\d+)?", lambda mo: k.f(float(mo.group()) * m), d)


def steel(s):
    body = s.radial([(0, "#ffffff", 1), (0.35, "#d8e0ea", 1), (0.8, "#7d8a9c", 1), (1, "#3d4656", 1)],
                    fx=0.36, fy=0.32)
    s.add(k.circle(20, 20, 15, fill=body, stroke=INK, stroke_width=2.4))
    s.add(k.path("M9,23 C14,27 26,27 31,23", fill="none", stroke="#55606f", stroke_width=1.6,
                 stroke_linecap="round"))
    s.add(k.ellipse(15, 13.5, 4.5, 3, angle=-35, fill="#ffffff", fill_opacity=0.9))


def aim(s):
    s.add(k.circle(20, 20, 13, fill="none", stroke=INK, stroke_width=6))
    s.add(k.circle(20, 20, 13, fill="none", stroke="#f4fbff", stroke_width=3))
    for x1, y1, x2, y2 in ((20, 2, 20, 12), (20, 28, 20, 38), (2, 20, 12, 20), (28, 20, 38, 20)):
        s.add(k.path("M%d,%d L%d,%d" % (x1, y1, x2, y2), stroke=INK, stroke_width=6, stroke_linecap="round"))
        s.add(k.path("M%d,%d L%d,%d" % (x1, y1, x2, y2), stroke="#f4fbff", stroke_width=3, stroke_linecap="round"))
    s.add(k.circle(20, 20, 4, fill="#ff3d5a", stroke=INK, stroke_width=1.6))


def rainbow_mark():
    # Seven arcs ringing the ball and a bright swirl: reads as "any colour" on the grey body.
    s = k.Svg(56, 56)
    hues = ["#ff4a4a", "#ff9c2a", "#ffe040", "#4fe05a", "#2fd6e0", "#4a6cff", "#d85cff"]
    cx = cy = 28
    r = 21
    n = len(hues)
    for i, c in enumerate(hues):
        a0 = 2 * math.pi * i / n - math.pi / 2
        a1 = 2 * math.pi * (i + 1) / n - math.pi / 2
        p0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        s.add(k.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (k.f(p0[0]), k.f(p0[1]), r, r, k.f(p1[0]), k.f(p1[1])),
                     fill="none", stroke=c, stroke_width=5.5, stroke_opacity=0.95))
    s.add(k.circle(cx, cy, r + 3, fill="none", stroke="#ffffff", stroke_width=1, stroke_opacity=0.7))
    s.add(k.poly(k.star_points(cx, cy, 9, 3.6, 4, -90), fill="#ffffff", fill_opacity=0.95,
                 stroke=INK, stroke_width=1.2, stroke_linejoin="round"))
    return s.text()


def star():
    s = k.Svg(40, 40)
    glow = s.radial([(0, "#fff8d0", 0.9), (0.5, "#ffd860", 0.35), (1, "#ffb020", 0)])
    s.add(k.circle(20, 20, 19, fill=glow))
    s.add(k.poly(k.star_points(20, 20, 15, 5, 4, -90), fill="#fffbe6", stroke="#ffc233", stroke_width=1.4,
                 stroke_linejoin="round"))
    s.add(k.poly(k.star_points(20, 20, 8, 3, 4, -45), fill="#ffffff", fill_opacity=0.8))
    return s.text()


def plus():
    s = k.Svg(26, 26)
    g = s.linear([(0, "#fff1b0", 1), (1, GOLD_DEEP, 1)])
    s.add(k.path("M10,3 H16 V10 H23 V16 H16 V23 H10 V16 H3 V10 H10 Z", fill=g, stroke=INK, stroke_width=2.2,
                 stroke_linejoin="round"))
    return s.text()


def end_marker():
    # The mouth the chain rolls into: a dark well ringed with stones and a violet swirl.
    s = k.Svg(96, 96)
    c = 48
    halo = s.radial([(0, "#2a0f3a", 1), (0.55, "#3d1a58", 1), (0.75, "#7a4aa8", 0.8), (1, "#b58cff", 0)])
    s.add(k.circle(c, c, 46, fill=halo))
    for i in range(3):
        a = i * 120
        s.add(k.path("M48,48 m-30,0 a30,30 0 0 1 30,-30", fill="none", stroke="#c9a8ff", stroke_width=3.2,
                     stroke_opacity=0.55, stroke_linecap="round",
                     transform="rotate(%d 48 48)" % a))
        s.add(k.path("M48,48 m-18,0 a18,18 0 0 1 18,-18", fill="none", stroke="#e8d8ff", stroke_width=2.4,
                     stroke_opacity=0.6, stroke_linecap="round",
                     transform="rotate(%d 48 48)" % (a + 60)))
    well = s.radial([(0, "#05020a", 1), (0.7, "#120822", 1), (1, "#2a1444", 1)])
    s.add(k.circle(c, c, 12, fill=well))
    for i in range(10):
        a = math.radians(i * 36 + 10)
        x, y = c + 38 * math.cos(a), c + 38 * math.sin(a)
        s.add(k.ellipse(x, y, 7.5, 5.5, angle=i * 36 + 100, fill="#8d8496", stroke=INK, stroke_width=1.6))
        s.add(k.ellipse(x - 1.5, y - 1.8, 3.5, 2, angle=i * 36 + 100, fill="#c8c0cf", fill_opacity=0.7))
    return s.text()


def big_hourglass():
    s = k.Svg(160, 160)
    glow = s.radial([(0, "#fff4c8", 0.8), (0.6, "#ffd27a", 0.3), (1, "#ffb040", 0)])
    s.add(k.circle(80, 80, 78, fill=glow))
    inner = k.Svg(160, 160)
    hourglass_icon(inner, 160)
    s.defs.extend(inner.defs)
    s.body.extend(inner.body)
    return s.text()


def aim_line():
    # Unscaled, the guide is 1280 points long; the game shortens it by scaling along x.
    s = k.Svg(1280, 12)
    s.add(k.rect(0, 3, 1280, 6, rx=3, fill="#9fe8ff", fill_opacity=0.25))
    dots = "".join(k.circle(14 + i * 22, 6, 3.2, fill="#ffffff", fill_opacity=0.95) for i in range(58))
    s.add(dots)
    return s.text()


def aim_mark():
    s = k.Svg(44, 44)
    s.add(k.circle(22, 22, 14, fill="#9fe8ff", fill_opacity=0.25, stroke="#ffffff", stroke_width=2.6))
    for a in range(0, 360, 90):
        s.add(k.path("M22,2 L22,12", stroke="#ffffff", stroke_width=3, stroke_linecap="round",
                     transform="rotate(%d 22 22)" % a))
    s.add(k.circle(22, 22, 3, fill="#ffffff"))
    return s.text()


def digits(chars, cell_w, cell_h, size, top, bottom, outline, stroke=2.6):
    s = k.Svg(cell_w * len(chars), cell_h)
    g = s.linear([(0, top, 1), (1, bottom, 1)], x1=0, y1=0.2, x2=0, y2=0.9)
    for i, ch in enumerate(chars):
        x = cell_w * i + cell_w / 2
        s.add('<text x="%s" y="%s" text-anchor="middle" font-size="%s" %s fill="%s" stroke="%s" '
              'stroke-width="%s" stroke-linejoin="round" paint-order="stroke">%s</text>'
              % (k.f(x), k.f(cell_h * 0.84), size, FONT, g, outline, k.f(stroke), ch))
    return s.text()


def add10():
    s = k.Svg(84, 44)
    g = s.linear([(0, "#fff6c0", 1), (1, GOLD_DEEP, 1)])
    s.add('<text x="42" y="34" text-anchor="middle" font-size="32" %s fill="%s" stroke="%s" stroke-width="3" '
          'stroke-linejoin="round" paint-order="stroke">+10</text>' % (FONT, g, INK))
    return s.text()


def flash():
    # Drawn with the lighten blend over the level: the bright core whitens, the rim only tints. A soft
    # gradient: a quarter of the field's width and height, stretched over the field, looks the same
    # in a sixteenth of the memory.
    s = k.Svg(320, 240)
    g = s.radial([(0, "#cfe6ff", 0.95), (0.35, "#6c9cd8", 0.7), (0.75, "#2a3c66", 0.4), (1, "#101828", 0.2)],
                 cx=0.5, cy=0.45, r=0.7)
    s.add(k.rect(0, 0, 320, 240, fill=g))
    return s.text()


pictures = {
    "sheet/huoyan.svg": lambda: icon(flame),
    "sheet/shandian.svg": lambda: icon(bolt),
    "sheet/shalou.svg": lambda: icon(hourglass_icon),
    "sheet/gangzhu.svg": lambda: icon(steel),
    "sheet/zhunxin.svg": lambda: icon(aim),
    "sheet/caiqiu.svg": rainbow_mark,
    "sheet/star.svg": star,
    "sheet/add.svg": plus,
    "sheet/entrance1.svg": end_marker,
    "sheet/hourglass.svg": big_hourglass,
    "sheet/crosshair.svg": aim_line,
    "sheet/shizixing.svg": aim_mark,
    # A thick ink ring: the points that rise from a burst read over any ball or backdrop.
    "temp/scorenum.svg": lambda: digits("0123456789", 22, 32, 24, "#fff8d8", GOLD, INK, stroke=4.2),
    "temp/add10.svg": add10,
    "temp/jietu.svg": flash,
}
k.run(pictures)
