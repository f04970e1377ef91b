"""The settings panel and its sliders, and the two help pages that teach the game.

The help pages are pictures without words: six little scenes each, three a row, every scene over a
pale caption band where the game sets the caption in the device's language (the band centres are
listed in game/screens/HelpLayer.cpp). Page 1 teaches the basics, page 2 the special balls and the
two shooters.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402
import uikit as ui  # noqa: E402
from uikit import INK, FONT, WARM, TINTS  # noqa: E402

BLUE = ("#a8e0ff", "#3a9ad8", "#1c4a7a")
GREEN = ("#c8f0a0", "#5ab840", "#2a6a1e")

# The seven ball tints, colour 1 to 7, by name.
GREEN_B, RED_B, YELLOW_B, BLUE_B, PINK_B, ORANGE_B, CYAN_B = TINTS

PAGE_W, PAGE_H = 900, 460
CELL_W, CELL_H = 300, 230
BAND_Y = 196          # caption band centre below the top of a cell
BAND_H = 50


def panel(s, x, y, w, h, r, colours=WARM, rim=4):
    ui.panel(s, x, y, w, h, r, colours, rim)


def ribbon(s, cx, y, w, h=60):
    x0, x1 = cx - w / 2, cx + w / 2
    s.add(k.path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % (
        k.f(x0 + 24), k.f(y), k.f(x1 - 24), k.f(y), k.f(x1), k.f(y + h / 2), k.f(x1 - 24), k.f(y + h),
        k.f(x0 + 24), k.f(y + h), k.f(x0), k.f(y + h / 2)), fill="#e8406a", stroke="#7a1432", stroke_width=3,
        stroke_linejoin="round"))
    s.add(k.rect(x0 + 30, y + 6, w - 60, h * 0.3, rx=6, fill="#ffffff", fill_opacity=0.18))


# --- the settings panel -------------------------------------------------------------------------

def setting_panel():
    # 640 x 520: the title ribbon on top, then six rows on a pale inset: music, effects and four
    # switches.
    s = k.Svg(640, 520)
    panel(s, 8, 40, 624, 476, 44, BLUE)
    s.add(k.rect(36, 86, 568, 400, rx=28, fill="#eaf6ff", fill_opacity=0.45, stroke="#1c4a7a",
                 stroke_width=2, stroke_opacity=0.5))
    for y in (160, 256, 314, 372, 430):
        s.add(k.path("M70,%d L570,%d" % (y, y), stroke="#1c4a7a", stroke_width=2, stroke_opacity=0.25,
                     stroke_dasharray="2 8", stroke_linecap="round"))
    ribbon(s, 320, 8, 300)
    return s.text()


def icon_music():
    s = k.Svg(60, 60)
    s.add(k.circle(30, 30, 27, fill="#ffffff", stroke=INK, stroke_width=2.4))
    s.add(k.path("M24,16 L44,11 L44,37", fill="none", stroke=INK, stroke_width=4, stroke_linejoin="round"))
    s.add(k.path("M24,16 L24,42", fill="none", stroke=INK, stroke_width=4))
    s.add(k.ellipse(19.5, 42, 6.5, 5, angle=-20, fill="#e8406a", stroke=INK, stroke_width=2.4))
    s.add(k.ellipse(39.5, 37, 6.5, 5, angle=-20, fill="#e8406a", stroke=INK, stroke_width=2.4))
    return s.text()


def icon_effect():
    s = k.Svg(60, 60)
    s.add(k.circle(30, 30, 27, fill="#ffffff", stroke=INK, stroke_width=2.4))
    s.add(k.poly([(12, 24), (20, 24), (30, 15), (30, 45), (20, 36), (12, 36)], fill="#3a9ad8", stroke=INK,
                 stroke_width=2.4, stroke_linejoin="round"))
    for r in (8, 14):
        s.add(k.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (k.f(34 + r * 0.5), k.f(30 - r * 0.87), r, r,
                                                   k.f(34 + r * 0.5), k.f(30 + r * 0.87)),
                     fill="none", stroke=INK, stroke_width=3, stroke_linecap="round"))
    return s.text()


def slider_bar(fill):
    s = k.Svg(380, 30)
    if fill:
        g = s.linear([(0, "#fff1b0", 1), (0.5, "#ffc83a", 1), (1, "#e08a1e", 1)])
        s.add(k.rect(2, 3, 376, 24, rx=12, fill=g, stroke="#8a4a22", stroke_width=2))
        s.add(k.rect(10, 6, 360, 7, rx=3.5, fill="#ffffff", fill_opacity=0.5))
    else:
        s.add(k.rect(1, 2, 378, 26, rx=13, fill="#1c2a44", fill_opacity=0.85, stroke="#1c4a7a", stroke_width=2))
        s.add(k.rect(8, 17, 364, 6, rx=3, fill="#000000", fill_opacity=0.25))
    return s.text()


def slider_ball():
    s = k.Svg(48, 48)
    s.add(k.circle(24, 27, 19, fill="#000000", fill_opacity=0.3))
    g = s.radial([(0, "#ffffff", 1), (0.55, "#ffe9a8", 1), (1, "#d98a3a", 1)], fx=0.35, fy=0.3)
    s.add(k.circle(24, 24, 19, fill=g, stroke=INK, stroke_width=2.6))
    s.add(k.circle(24, 24, 7, fill="#e8406a", stroke=INK, stroke_width=1.8))
    return s.text()


# --- the help panel -----------------------------------------------------------------------------

def help_panel():
    s = k.Svg(1000, 620)
    panel(s, 8, 36, 984, 580, 48, WARM)
    s.add(k.rect(44, 80, 912, 500, rx=26, fill="#fff4dc", fill_opacity=0.6, stroke="#c87a38", stroke_width=2))
    ribbon(s, 500, 4, 360)
    return s.text()


def arrow(direction):
    s = k.Svg(76, 96)
    g = s.linear([(0, "#c8f0a0", 1), (0.5, "#5ab840", 1), (1, "#2a6a1e", 1)])
    if direction > 0:
        pts = [(14, 10), (66, 48), (14, 86)]
    else:
        pts = [(62, 10), (10, 48), (62, 86)]
    s.add(k.poly([(x + 2, y + 4) for x, y in pts], fill="#000000", fill_opacity=0.3, stroke="#000000",
                 stroke_opacity=0.3, stroke_width=10, stroke_linejoin="round"))
    s.add(k.poly(pts, fill=g, stroke=INK, stroke_width=8, stroke_linejoin="round"))
    s.add(k.poly(pts, fill=g, stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.5, stroke_linejoin="round"))
    return s.text()


# --- the pieces of the help scenes --------------------------------------------------------------

def ball(s, cx, cy, colour, r=17, mark=None):
    body = s.radial([(0, k.mix(colour, "#ffffff", 0.45), 1), (0.5, colour, 1), (1, k.mix(colour, "#000000", 0.5), 1)],
                    fx=0.38, fy=0.34)
    s.add(k.circle(cx + 1.5, cy + 3, r, fill="#000000", fill_opacity=0.22))
    s.add(k.circle(cx, cy, r, fill=body, stroke=k.mix(colour, "#000000", 0.65), stroke_width=1.4))
    s.add(k.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.36, r * 0.22, angle=-35, fill="#ffffff", fill_opacity=0.8))
    if mark:
        mark(s, cx, cy, r * 0.62)


def steel_ball(s, cx, cy, r=14):
    body = s.radial([(0, "#ffffff", 1), (0.35, "#d8e0ea", 1), (0.8, "#7d8a9c", 1), (1, "#3d4656", 1)],
                    fx=0.36, fy=0.32)
    s.add(k.circle(cx, cy, r, fill=body, stroke=INK, stroke_width=2))
    s.add(k.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.2, angle=-35, fill="#ffffff", fill_opacity=0.9))


def mark_flame(s, cx, cy, r):
    m = r / 14.0
    d = ("M0,-14 C3,-9 8,-7 8,0 C8,6 4.5,10 0,10 C-4.5,10 -8,6 -8,1 C-8,-3 -6,-5 -4,-8 C-3.5,-5 -3,-4 -1.5,-3 "
         "C-2,-7 -1.5,-11 0,-14 Z")
    s.add(k.path(d, fill="#ffb228", stroke=INK, stroke_width=1.8 / m,
                 transform="translate(%s %s) scale(%s)" % (k.f(cx), k.f(cy + 1), k.f(m))))


def mark_bolt(s, cx, cy, r):
    m = r / 14.0
    pts = [(3, -15), (-8, 1), (-1, 1), (-4, 15), (9, -4), (2, -4), (6, -15)]
    s.add(k.poly([(cx + x * m, cy + y * m) for x, y in pts], fill="#ffe34a", stroke=INK, stroke_width=1.8,
                 stroke_linejoin="round"))


def mark_hourglass(s, cx, cy, r):
    m = r / 14.0
    s.add(k.path("M-8,-12 L8,-12 C8,-5 2,-3 2,0 C2,3 8,5 8,12 L-8,12 C-8,5 -2,3 -2,0 C-2,-3 -8,-5 -8,-12 Z",
                 fill="#fff2c8", stroke=INK, stroke_width=1.8 / m, stroke_linejoin="round",
                 transform="translate(%s %s) scale(%s)" % (k.f(cx), k.f(cy), k.f(m))))
    s.add(k.path("M-5,10 C-4,6 -1,5 0,3 C1,5 4,6 5,10 Z", fill="#f2b74a",
                 transform="translate(%s %s) scale(%s)" % (k.f(cx), k.f(cy), k.f(m))))


def mark_steel(s, cx, cy, r):
    steel_ball(s, cx, cy, r * 0.85)


def mark_aim(s, cx, cy, r):
    s.add(k.circle(cx, cy, r * 0.7, fill="none", stroke=INK, stroke_width=4))
    s.add(k.circle(cx, cy, r * 0.7, fill="none", stroke="#ffffff", stroke_width=2))
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        s.add(k.path("M%s,%s L%s,%s" % (k.f(cx + dx * r * 0.45), k.f(cy + dy * r * 0.45), k.f(cx + dx * r * 1.05),
                                         k.f(cy + dy * r * 1.05)), stroke=INK, stroke_width=3, stroke_linecap="round"))
    s.add(k.circle(cx, cy, r * 0.22, fill="#ff3d5a", stroke=INK, stroke_width=1))


def shooter(s, cx, cy, angle, cur=RED_B, nxt=BLUE_B, scale=1.0):
    """The shooter seen from above: a warm round body with a barrel turned by angle (degrees,
    0 = up, clockwise), the current ball in the barrel and the next one on its back."""
    m = scale
    g = s.radial([(0, "#fbe2a8", 1), (0.6, "#e8a050", 1), (1, "#8a4a22", 1)], fx=0.38, fy=0.32)
    s.add(k.circle(cx + 2, cy + 5, 30 * m, fill="#000000", fill_opacity=0.25))
    t = "rotate(%s %s %s)" % (k.f(angle), k.f(cx), k.f(cy))
    s.add(k.rect(cx - 13 * m, cy - 46 * m, 26 * m, 40 * m, rx=8 * m, fill="#d98a3a", stroke="#8a4a22",
                 stroke_width=3, transform=t))
    s.add(k.circle(cx, cy, 30 * m, fill=g, stroke="#8a4a22", stroke_width=3))
    a = math.radians(angle)
    ball(s, cx + math.sin(a) * 34 * m, cy - math.cos(a) * 34 * m, cur, 14 * m)
    ball(s, cx - math.sin(a) * 8 * m, cy + math.cos(a) * 8 * m, nxt, 11 * m)


def track(s, pts, width=40):
    d = "M" + " L".join("%s,%s" % (k.f(x), k.f(y)) for x, y in pts)
    s.add(k.path(d, fill="none", stroke="#6a3418", stroke_width=width + 6, stroke_opacity=0.35,
                 stroke_linecap="round", stroke_linejoin="round"))
    s.add(k.path(d, fill="none", stroke="#c8a070", stroke_width=width, stroke_opacity=0.5, stroke_linecap="round",
                 stroke_linejoin="round"))


def row(s, x0, y, colours, gap=34, r=17):
    for i, c in enumerate(colours):
        if c:
            ball(s, x0 + i * gap, y, c, r)


def arrow_line(s, x1, y1, x2, y2, colour="#ffffff", width=5):
    s.add(k.path("M%s,%s L%s,%s" % (k.f(x1), k.f(y1), k.f(x2), k.f(y2)), stroke=INK, stroke_width=width + 4,
                 stroke_linecap="round"))
    s.add(k.path("M%s,%s L%s,%s" % (k.f(x1), k.f(y1), k.f(x2), k.f(y2)), stroke=colour, stroke_width=width,
                 stroke_linecap="round"))
    a = math.atan2(y2 - y1, x2 - x1)
    tip = [(x2 + math.cos(a) * 10, y2 + math.sin(a) * 10),
           (x2 + math.cos(a + 2.4) * 12, y2 + math.sin(a + 2.4) * 12),
           (x2 + math.cos(a - 2.4) * 12, y2 + math.sin(a - 2.4) * 12)]
    s.add(k.poly(tip, fill=colour, stroke=INK, stroke_width=2.5, stroke_linejoin="round"))


def sparks(s, cx, cy, r=26, n=6, colour="#fff4b0"):
    for i in range(n):
        a = 2 * math.pi * i / n + 0.3
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
        s.add(k.poly(k.star_points(x, y, 8, 2.6, 4, -90), fill=colour, stroke=INK, stroke_width=1.2,
                     stroke_linejoin="round"))


def burst(s, cx, cy, colour, r=17):
    glow = s.radial([(0, "#ffffff", 0.95), (0.4, k.mix(colour, "#ffffff", 0.5), 0.7), (1, colour, 0)])
    s.add(k.circle(cx, cy, r * 1.7, fill=glow))
    s.add(k.poly(k.star_points(cx, cy, r * 1.1, r * 0.45, 8, -90), fill=k.mix(colour, "#ffffff", 0.3),
                 stroke=INK, stroke_width=1.6, stroke_linejoin="round", fill_opacity=0.9))


def end_swirl(s, cx, cy, r=34):
    halo = s.radial([(0, "#2a0f3a", 1), (0.55, "#3d1a58", 1), (0.75, "#7a4aa8", 0.8), (1, "#b58cff", 0)])
    s.add(k.circle(cx, cy, r, fill=halo))
    for i in range(3):
        s.add(k.path("M%s,%s m%s,0 a%s,%s 0 0 1 %s,%s" % (k.f(cx), k.f(cy), k.f(-r * 0.62), k.f(r * 0.62),
                                                         k.f(r * 0.62), k.f(r * 0.62), k.f(-r * 0.62)),
                     fill="none", stroke="#c9a8ff", stroke_width=3, stroke_opacity=0.7, stroke_linecap="round",
                     transform="rotate(%d %s %s)" % (i * 120, k.f(cx), k.f(cy))))
    s.add(k.circle(cx, cy, r * 0.25, fill="#05020a"))


def badge(s, cx, cy, text, colours=("#ff9ab0", "#e8406a", "#7a1432"), size=22):
    w = 14 + len(text) * size * 0.68
    g = s.linear([(0, colours[0], 1), (1, colours[1], 1)])
    s.add(k.rect(cx - w / 2, cy - size * 0.75, w, size * 1.5, rx=size * 0.6, fill=g, stroke=colours[2],
                 stroke_width=2.5))
    s.add('<text x="%s" y="%s" text-anchor="middle" font-size="%s" %s fill="#ffffff" stroke="%s" stroke-width="3" '
          'paint-order="stroke">%s</text>' % (k.f(cx), k.f(cy + size * 0.36), size, FONT, colours[2], text))


def finger(s, x, y):
    """A pointing hand's fingertip pressing at (x, y), drawn as a rounded white glove finger."""
    s.add(k.circle(x, y, 13, fill="#ffffff", fill_opacity=0.35, stroke="#ffffff", stroke_width=2))
    s.add(k.path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z" % (
        k.f(x - 8), k.f(y + 4), k.f(x - 8), k.f(y - 6), k.f(x + 8), k.f(y - 6), k.f(x + 8), k.f(y + 4),
        k.f(x + 14), k.f(y + 44), k.f(x + 6), k.f(y + 54), k.f(x - 10), k.f(y + 54), k.f(x - 8), k.f(y + 4)),
        fill="#fff3e0", stroke=INK, stroke_width=2.4, stroke_linejoin="round"))


# --- the help scenes: each draws into the cell whose top-left is (x, y) --------------------------

def scene_aim(s, x, y):
    track(s, [(x + 34, y + 40), (x + 266, y + 40)])
    row(s, x + 40, y + 40, [GREEN_B, GREEN_B, BLUE_B, YELLOW_B, YELLOW_B, RED_B, RED_B])
    # The aim from the shooter to the chain, dotted, with the finger on the spot.
    sx, sy = x + 110, y + 140
    for i in range(1, 7):
        s.add(k.circle(sx + i * 9.5, sy - 12 - i * 12, 3.2, fill="#ffffff", stroke=INK, stroke_width=1))
    shooter(s, sx, sy, 38, YELLOW_B, RED_B)
    finger(s, x + 192, y + 76)


def scene_swap(s, x, y):
    shooter(s, x + 150, y + 100, 0, RED_B, BLUE_B, 1.25)
    # Two curved arrows around the body: current and next change places.
    for flip in (1, -1):
        cx, cy, r = x + 150, y + 100, 56
        a0, a1 = (-40, 40) if flip > 0 else (140, 220)
        p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
        p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
        s.add(k.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (k.f(p0[0]), k.f(p0[1]), r, r, k.f(p1[0]), k.f(p1[1])),
                     fill="none", stroke=INK, stroke_width=9, stroke_linecap="round"))
        s.add(k.path("M%s,%s A%s,%s 0 0 1 %s,%s" % (k.f(p0[0]), k.f(p0[1]), r, r, k.f(p1[0]), k.f(p1[1])),
                     fill="none", stroke="#ffe070", stroke_width=5, stroke_linecap="round"))
        a = math.radians(a1)
        tx, ty = p1
        d = (-math.sin(a), math.cos(a))  # travel direction at the end of a clockwise arc
        tip = [(tx + d[0] * 12, ty + d[1] * 12), (tx - d[1] * 9, ty + d[0] * 9), (tx + d[1] * 9, ty - d[0] * 9)]
        s.add(k.poly(tip, fill="#ffe070", stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
    finger(s, x + 214, y + 118)


def scene_three(s, x, y):
    track(s, [(x + 34, y + 110), (x + 266, y + 110)])
    row(s, x + 40, y + 110, [BLUE_B, BLUE_B, None, None, None, GREEN_B, GREEN_B], 34)
    for i in range(3):
        burst(s, x + 108 + i * 34, y + 110, RED_B)
    sparks(s, x + 142, y + 110, 46, 7)
    # The shot that made the three: from below, red.
    arrow_line(s, x + 142, y + 162, x + 142, y + 146, "#fb342a")
    ball(s, x + 142, y + 158, RED_B, 12)


def scene_gap(s, x, y):
    track(s, [(x + 34, y + 80), (x + 266, y + 80)])
    row(s, x + 34, y + 80, [BLUE_B, GREEN_B, YELLOW_B], 34)
    row(s, x + 198, y + 80, [YELLOW_B, RED_B, RED_B], 34)
    arrow_line(s, x + 210, y + 128, x + 150, y + 128, "#ffe070")
    for gx in (x + 126, x + 160):
        s.add(k.circle(gx, y + 80, 5, fill="none", stroke="#ffffff", stroke_width=2, stroke_dasharray="3 3"))
    badge(s, x + 150, y + 30, "x2")  # a count, not a word: the page is read in every language


def scene_end(s, x, y):
    track(s, [(x + 34, y + 100), (x + 210, y + 100)])
    row(s, x + 40, y + 100, [RED_B, YELLOW_B, YELLOW_B, GREEN_B, BLUE_B], 34)
    end_swirl(s, x + 240, y + 100, 40)
    arrow_line(s, x + 150, y + 150, x + 200, y + 150, "#ff6a6a")
    s.add(k.circle(x + 240, y + 100, 52, fill="none", stroke="#ff3d3d", stroke_width=5, stroke_opacity=0.8))
    s.add(k.path("M%s,%s L%s,%s" % (k.f(x + 203), k.f(y + 63), k.f(x + 277), k.f(y + 137)), stroke="#ff3d3d",
                 stroke_width=6, stroke_opacity=0.8, stroke_linecap="round"))


def scene_win(s, x, y):
    track(s, [(x + 34, y + 110), (x + 266, y + 110)])
    end_swirl(s, x + 250, y + 110, 30)
    for i, (dx, dy, r) in enumerate(((90, 60, 26), (150, 40, 34), (210, 60, 26))):
        s.add(k.poly(k.star_points(x + dx, y + dy, r, r * 0.42, 5, -90), fill="#ffe070", stroke=INK,
                     stroke_width=2.6, stroke_linejoin="round"))
    sparks(s, x + 150, y + 120, 30, 5)


def keycap(s, x, y, label, w=34, h=30, size=15):
    s.add(k.rect(x + 1, y + 3, w, h, rx=6, fill="#000000", fill_opacity=0.3))
    g = s.linear([(0, "#ffffff", 1), (1, "#d8dce6", 1)])
    s.add(k.rect(x, y, w, h, rx=6, fill=g, stroke=INK, stroke_width=2))
    s.add('<text x="%s" y="%s" text-anchor="middle" font-size="%s" %s fill="%s">%s</text>'
          % (k.f(x + w / 2), k.f(y + h / 2 + size * 0.36), size, FONT, INK, label))


def scene_keys(s, x, y):
    # The keys of a desktop, each beside a little sign of what it does.
    keycap(s, x + 14, y + 14, "\u2190")
    keycap(s, x + 52, y + 14, "\u2192")
    keycap(s, x + 98, y + 14, "A")
    keycap(s, x + 136, y + 14, "D")
    # Aim: a turning arrow over a small shooter.
    shooter(s, x + 232, y + 42, 25, RED_B, BLUE_B, 0.42)
    s.add(k.path("M%s,%s A26,26 0 0 1 %s,%s" % (k.f(x + 210), k.f(y + 16), k.f(x + 258), k.f(y + 22)), fill="none",
                 stroke="#ffe070", stroke_width=4, stroke_linecap="round"))
    keycap(s, x + 14, y + 64, "Space", 92)
    arrow_line(s, x + 118, y + 79, x + 150, y + 79, "#ffffff", 4)
    ball(s, x + 168, y + 79, RED_B, 11)
    keycap(s, x + 200, y + 64, "S")
    for flip in (1, -1):
        s.add(k.path("M%s,%s A12,12 0 0 1 %s,%s" % (k.f(x + 254), k.f(y + 79 - 12 * flip), k.f(x + 254),
                                                    k.f(y + 79 + 12 * flip)), fill="none", stroke="#ffe070",
                     stroke_width=4, stroke_linecap="round", transform="translate(%d 0)" % (6 * flip)))
    keycap(s, x + 14, y + 114, "Tab", 56)
    shooter(s, x + 98, y + 130, 0, GREEN_B, RED_B, 0.32)
    shooter(s, x + 130, y + 130, 0, YELLOW_B, BLUE_B, 0.32)
    keycap(s, x + 170, y + 114, "P")
    for dx in (-6, 6):
        s.add(k.rect(x + 232 + dx - 4, y + 117, 8, 26, rx=2, fill="#ffffff", stroke=INK, stroke_width=2))


def scene_special(s, x, y, colour, mark, result):
    """A chain with one marked ball that bursts; the arrow leads to what it gives."""
    track(s, [(x + 34, y + 60), (x + 266, y + 60)])
    row(s, x + 40, y + 60, [BLUE_B, GREEN_B, None, None, None, YELLOW_B, YELLOW_B], 34)
    for i in range(3):
        ball(s, x + 108 + i * 34, y + 60, colour, 17, mark if i == 1 else None)
    arrow_line(s, x + 142, y + 92, x + 142, y + 118, "#ffe070")
    result(s, x + 150, y + 140)


def give_bomb(s, cx, cy):
    ball(s, cx - 60, cy, "#5a4a5a", 16, mark_flame)
    arrow_line(s, cx - 38, cy, cx - 8, cy, "#ffffff", 4)
    glow = s.radial([(0, "#fff6c8", 1), (0.4, "#ffb228", 0.9), (1, "#e0361c", 0)])
    s.add(k.circle(cx + 40, cy, 34, fill=glow))
    for dx in (-22, 22):
        burst(s, cx + 40 + dx, cy + 4, RED_B, 12)


def give_bolt(s, cx, cy):
    row(s, cx - 92, cy + 6, [GREEN_B, RED_B, BLUE_B, YELLOW_B, PINK_B, ORANGE_B], 36, 13)
    for i in range(6):
        px = cx - 92 + i * 36
        s.add(k.poly([(px - 6, cy - 34), (px + 4, cy - 14), (px - 2, cy - 12), (px + 3, cy + 2), (px - 9, cy - 18),
                      (px - 2, cy - 20)], fill="#ffe34a", stroke=INK, stroke_width=1.4, stroke_linejoin="round"))


def give_hourglass(s, cx, cy):
    mark_hourglass(s, cx - 60, cy, 26)
    row(s, cx - 6, cy, [GREEN_B, RED_B, BLUE_B], 34, 14)
    # The pause bars over the chain: it stands still.
    for dx in (-8, 8):
        s.add(k.rect(cx + 96 + dx - 5, cy - 16, 10, 32, rx=3, fill="#ffffff", stroke=INK, stroke_width=2))


def give_steel(s, cx, cy):
    shooter(s, cx, cy, 0, "#9aa4b4", "#9aa4b4", 0.5)
    for i in range(8):
        a = math.radians(i * 45)
        steel_ball(s, cx + math.sin(a) * 56, cy - math.cos(a) * 30, 8)


def give_aim(s, cx, cy):
    shooter(s, cx - 70, cy + 2, 60, RED_B, GREEN_B, 0.6)
    s.add(k.path("M%s,%s L%s,%s" % (k.f(cx - 46), k.f(cy), k.f(cx + 96), k.f(cy - 40)), stroke="#9fe8ff",
                 stroke_width=8, stroke_opacity=0.5, stroke_linecap="round"))
    for i in range(8):
        t = i / 7.0
        s.add(k.circle(cx - 40 + t * 132, cy - 2 - t * 37, 3, fill="#ffffff"))
    mark_aim(s, cx + 104, cy - 42, 15)


def scene_two(s, x, y):
    # Two shooters, the screen halves parted by a dashed line; each finger aims its own.
    s.add(k.path("M%s,%s L%s,%s" % (k.f(x + 150), k.f(y + 10), k.f(x + 150), k.f(y + 172)), stroke="#ffffff",
                 stroke_width=4, stroke_dasharray="10 8", stroke_linecap="round"))
    track(s, [(x + 34, y + 40), (x + 266, y + 40)])
    row(s, x + 40, y + 40, [GREEN_B, GREEN_B, RED_B, None, None, BLUE_B, YELLOW_B, YELLOW_B], 30, 14)
    shooter(s, x + 75, y + 130, -20, RED_B, GREEN_B, 0.75)
    shooter(s, x + 225, y + 130, 20, YELLOW_B, BLUE_B, 0.75)
    finger(s, x + 42, y + 84)
    finger(s, x + 258, y + 84)


def help_page(scenes):
    s = k.Svg(PAGE_W, PAGE_H)
    for i, scene in enumerate(scenes):
        col, r = i % 3, i // 3
        x, y = col * CELL_W, r * CELL_H
        # The scene's plate and its caption band.
        s.add(k.rect(x + 8, y + 6, CELL_W - 16, CELL_H - 10, rx=20, fill="#6e4430", fill_opacity=0.2))
        s.add(k.rect(x + 8, y + 4, CELL_W - 16, CELL_H - 12, rx=20, fill="#3a6a8a", stroke="#8a4a22",
                     stroke_width=3))
        s.add(k.rect(x + 14, y + 10, CELL_W - 28, 60, rx=14, fill="#ffffff", fill_opacity=0.08))
        scene(s, x, y)
        s.add(k.rect(x + 10, y + BAND_Y - BAND_H / 2, CELL_W - 20, BAND_H, rx=14, fill="#fff8e8",
                     stroke="#c87a38", stroke_width=2))
    return s.text()


page1 = [scene_aim, scene_swap, scene_three, scene_gap, scene_end, scene_keys]
page2 = [lambda s, x, y: scene_special(s, x, y, RED_B, mark_flame, give_bomb),
         lambda s, x, y: scene_special(s, x, y, BLUE_B, mark_bolt, give_bolt),
         lambda s, x, y: scene_special(s, x, y, YELLOW_B, mark_hourglass, give_hourglass),
         lambda s, x, y: scene_special(s, x, y, GREEN_B, mark_steel, give_steel),
         lambda s, x, y: scene_special(s, x, y, PINK_B, mark_aim, give_aim),
         scene_two]

pictures = {
    "temp/Setting.svg": setting_panel,
    "temp/helpback.svg": help_panel,
    "temp/helplayer1.svg": lambda: help_page(page1),
    "temp/helplayer2.svg": lambda: help_page(page2),
    "sheet/set_music.svg": icon_music,
    "sheet/set_effect.svg": icon_effect,
    "sheet/set_slider_bar.svg": lambda: slider_bar(False),
    "sheet/set_slider_fill.svg": lambda: slider_bar(True),
    "sheet/set_slider_ball.svg": slider_ball,
    "sheet/help_left.svg": lambda: arrow(-1),
    "sheet/help_right.svg": lambda: arrow(1),
}
k.run(pictures)
