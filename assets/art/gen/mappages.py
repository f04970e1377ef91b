"""The level-select map: 36 pages of one journey through the eight realms, in order, with the road the
level buttons sit on (tools/leveldesigner/maptrail.py).

The whole strip is laid out in one coordinate space, 36 x 1280 wide and 720 high, and each page draws
its window onto it (shifted to start at 0), so shapes, gradients and the road's dashes run on across
the joins without a seam. Each realm fades into the next over one page width. The pages are stored at half size
(640 x 360) and shown at scale 2: soft shapes stay soft, and 36 of them fit in a modest texture budget.
SVG y runs down: a road point at game height y is drawn at 720 - y.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "art"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "leveldesigner"))
import svgkit as k  # noqa: E402
import maptrail  # noqa: E402

PW, PH = maptrail.PAGE_W, maptrail.PAGE_H
PAGES = maptrail.PAGES
STORE_W, STORE_H = PW // 2, PH // 2
TOTAL = PW * PAGES
REALMS = 8
SPAN = TOTAL / REALMS
FADE = PW / 2          # half the width of the blend between two realms
INK = "#2b1a2e"

# ground top, ground bottom, patch colours, accent
PALETTES = [
    ("#e6f0fa", "#b9d2ee", ["#ffffff", "#cfe0f4", "#9dbce0"], "#2f4a6a"),   # snow peaks
    ("#3a2850", "#1b1030", ["#5b3f7a", "#2c1f3c", "#4a3366"], "#ffd257"),   # treasure grotto
    ("#8a5a3c", "#3a1f16", ["#6e4430", "#a0683f", "#5a3222"], "#ffb850"),   # torch-lit temple
    ("#c8d8cc", "#9fb8b0", ["#b3cabd", "#dfe9e1", "#8aa898"], "#3e5f4c"),   # misty valleys
    ("#f6c27a", "#e89a58", ["#f2b064", "#fbd29a", "#d98248"], "#d8401e"),   # autumn maple wood
    ("#fcd68a", "#f0a85a", ["#f6c676", "#ffe3a6", "#e0a050"], "#a8652a"),   # sunlit desert
    ("#1a7ab0", "#06284a", ["#0e4e7e", "#2a8ac0", "#0a3a62"], "#ff7a6a"),   # coral deep
    ("#161a40", "#0a0c26", ["#202552", "#0f1232", "#2a2a5a"], "#f4f0d8"),   # starlit ruins
]


def sy(y):
    return PH - y


class Road:
    """The road in SVG space with its length so far, and a quick 'how near is the road' test."""

    def __init__(self):
        self.pts = [(x, sy(y)) for x, y in maptrail.road()]
        self.arc = [0.0]
        for p, q in zip(self.pts, self.pts[1:]):
            self.arc.append(self.arc[-1] + math.dist(p, q))
        self.buckets = {}
        for p in self.pts:
            self.buckets.setdefault(int(p[0] // 100), []).append(p)

    def distance(self, x, y):
        b = int(x // 100)
        near = [p for i in (b - 2, b - 1, b, b + 1, b + 2) for p in self.buckets.get(i, [])]
        return min((math.dist((x, y), p) for p in near), default=1e9)


ROAD = Road()


def realm_range(r):
    return r * SPAN - (FADE if r else 0), (r + 1) * SPAN + (FADE if r < REALMS - 1 else 0)


def scatter(rnd, r, count, clear, y0=20, y1=PH - 20):
    """Spots in realm r's stretch, at least `clear` from the road."""
    a, b = realm_range(r)
    out = []
    tries = 0
    while len(out) < count and tries < count * 30:
        tries += 1
        x, y = rnd.uniform(a, b), rnd.uniform(y0, y1)
        if ROAD.distance(x, y) >= clear:
            out.append((x, y))
    return out


# --- the realms' things, each drawn at (x, y) with a size -------------------------------------------

def pine(s, x, y, h):
    w = h * 0.34
    return [k.ellipse(x + 6, y + 4, w * 1.1, h * 0.12, fill="#000000", fill_opacity=0.22),
            k.rect(x - 3, y - h * 0.18, 6, h * 0.2, fill="#5a3a2a"),
            k.poly([(x, y - h), (x - w, y - h * 0.15), (x + w, y - h * 0.15)], fill="#2f4a6a"),
            k.poly([(x, y - h), (x - w * 0.45, y - h * 0.62), (x + w * 0.4, y - h * 0.66)], fill="#f4f8ff"),
            k.poly([(x, y - h), (x + w, y - h * 0.15), (x + w * 0.55, y - h * 0.15)], fill="#1c2c4a",
                   fill_opacity=0.35)]


def peak(s, x, y, h):
    w = h * 0.9
    return [k.poly([(x, y - h), (x - w, y), (x + w, y)], fill="#6a83b0"),
            k.poly([(x, y - h), (x + w, y), (x + w * 0.2, y)], fill="#4a6390", fill_opacity=0.6),
            k.poly([(x, y - h), (x - w * 0.32, y - h * 0.64), (x - w * 0.05, y - h * 0.7), (x + w * 0.3, y - h * 0.62)],
                   fill="#ffffff")]


def crystal(s, x, y, h, col):
    w = h * 0.25
    return [k.circle(x, y - h / 2, h * 0.8, fill=s.radial([(0, col, 0.45), (1, col, 0)])),
            k.poly([(x, y - h), (x + w, y - h * 0.25), (x, y), (x - w, y - h * 0.25)], fill=col,
                   stroke=INK, stroke_width=2, stroke_opacity=0.6),
            k.poly([(x, y - h), (x + w, y - h * 0.25), (x, y)], fill="#ffffff", fill_opacity=0.3)]


def gold_heap(s, x, y, r):
    out = [k.ellipse(x, y, r, r * 0.45, fill=s.radial([(0, "#ffe38a", 1), (0.6, "#e0a030", 1), (1, "#7a4a14", 1)],
                                                        fy=0.3))]
    for i in range(5):
        a = i * 1.3
        out.append(k.ellipse(x + math.cos(a) * r * 0.5, y - r * 0.12 + math.sin(a) * r * 0.15, 6, 3.5,
                             fill="#ffd257", stroke="#9a6414", stroke_width=1))
    return out


def glint(x, y, r, col="#ffffff"):
    return k.poly(k.star_points(x, y, r, r * 0.22, 4, -90), fill=col, fill_opacity=0.9)


def pillar(s, x, y, h):
    return [k.ellipse(x + 10, y + 2, 26, 9, fill="#000000", fill_opacity=0.3),
            k.rect(x - 16, y - h, 32, h, fill=s.linear([(0, "#c8946a", 1), (0.5, "#a0683f", 1), (1, "#5a3222", 1)],
                                                         x1=0, y1=0, x2=1, y2=0)),
            k.rect(x - 22, y - h - 10, 44, 12, rx=3, fill="#d8a878", stroke="#3a1f16", stroke_width=2),
            k.rect(x - 22, y - 8, 44, 10, rx=3, fill="#b07a4c", stroke="#3a1f16", stroke_width=2)]


def brazier(s, x, y):
    return [k.circle(x, y - 18, 46, fill=s.radial([(0, "#ffb850", 0.55), (1, "#ffb850", 0)])),
            k.path("M%s,%s l-14,-14 l28,0 z" % (k.f(x), k.f(y)), fill="#2b1a12"),
            k.path("M%s,%s q-10,-14 0,-30 q10,16 0,30 z" % (k.f(x), k.f(y - 14)), fill="#ffcf6a"),
            k.path("M%s,%s q-5,-8 0,-16 q5,8 0,16 z" % (k.f(x), k.f(y - 14)), fill="#fff2c0")]


def hill(s, x, y, w, col):
    return [k.ellipse(x, y, w, w * 0.42, fill=s.radial([(0, k.mix(col, "#ffffff", 0.25), 1), (1, col, 1)],
                                                       fx=0.35, fy=0.3))]


def round_tree(s, x, y, r, leaf, trunk="#5a3a2a"):
    return [k.ellipse(x + 8, y + 3, r, r * 0.3, fill="#000000", fill_opacity=0.2),
            k.rect(x - 3, y - r * 0.8, 6, r * 0.8, fill=trunk),
            k.circle(x, y - r * 1.2, r, fill=leaf),
            k.circle(x - r * 0.35, y - r * 1.45, r * 0.4, fill="#ffffff", fill_opacity=0.2)]


def mist(s, x, y, w):
    return [k.ellipse(x, y, w, w * 0.22, fill="#ffffff", fill_opacity=0.35),
            k.ellipse(x + w * 0.3, y - w * 0.1, w * 0.6, w * 0.16, fill="#ffffff", fill_opacity=0.3)]


def maple(s, x, y, r, rnd):
    out = [k.ellipse(x + 8, y + 3, r, r * 0.3, fill="#000000", fill_opacity=0.2),
           k.rect(x - 4, y - r, 8, r, fill="#5a3222")]
    for i in range(5):
        a = i * 2 * math.pi / 5 + 0.3
        out.append(k.circle(x + math.cos(a) * r * 0.45, y - r * 1.25 + math.sin(a) * r * 0.35, r * 0.55,
                            fill=rnd.choice(["#d8401e", "#e8602a", "#c8341a", "#f08a3a"])))
    out.append(k.circle(x - r * 0.3, y - r * 1.55, r * 0.3, fill="#ffd08a", fill_opacity=0.35))
    return out


def leaf(x, y, r, col, angle):
    pts = k.star_points(x, y, r, r * 0.45, 5, angle)
    return k.poly(pts, fill=col, fill_opacity=0.85)


def dune(s, x, y, w):
    return [k.path("M%s,%s q%s,%s %s,0 z" % (k.f(x - w), k.f(y), k.f(w), k.f(-w * 0.35), k.f(2 * w)),
                   fill="#e8b060"),
            k.path("M%s,%s q%s,%s %s,0" % (k.f(x - w), k.f(y), k.f(w), k.f(-w * 0.35), k.f(2 * w)),
                   fill="none", stroke="#fff0c8", stroke_width=3, stroke_opacity=0.6)]


def mesa(s, x, y, w):
    return [k.ellipse(x + 10, y + 2, w * 0.6, 8, fill="#000000", fill_opacity=0.2),
            k.path("M%s,%s l%s,%s l%s,0 l%s,%s z" % (k.f(x - w / 2), k.f(y), k.f(w * 0.15), k.f(-w * 0.5),
                                                     k.f(w * 0.7), k.f(w * 0.15), k.f(w * 0.5)),
                   fill="#a8652a", stroke="#6a3a18", stroke_width=2),
            k.rect(x - w * 0.35, y - w * 0.5, w * 0.7, 6, fill="#d89848")]


def coral(s, x, y, h, col, rnd):
    d = []
    for i in range(4):
        a = math.radians(-90 + (i - 1.5) * 24 + rnd.uniform(-8, 8))
        ex, ey = x + math.cos(a) * h, y + math.sin(a) * h
        mx, my = x + math.cos(a) * h * 0.5, y + math.sin(a) * h * 0.5
        d.append("M%s,%s L%s,%s" % (k.f(x), k.f(y), k.f(ex), k.f(ey)))
        b = a + (0.6 if i % 2 else -0.6)
        d.append("M%s,%s L%s,%s" % (k.f(mx), k.f(my), k.f(mx + math.cos(b) * h * 0.35), k.f(my + math.sin(b) * h * 0.35)))
    return [k.path(" ".join(d), fill="none", stroke=col, stroke_width=9, stroke_linecap="round"),
            k.path(" ".join(d), fill="none", stroke="#ffffff", stroke_width=2.5, stroke_linecap="round",
                   stroke_opacity=0.35)]


def weed(s, x, y, h):
    d = "M%s,%s" % (k.f(x), k.f(y))
    for i in range(1, 5):
        d += " Q%s,%s %s,%s" % (k.f(x + (14 if i % 2 else -14)), k.f(y - h * (i - 0.5) / 4), k.f(x), k.f(y - h * i / 4))
    return [k.path(d, fill="none", stroke="#2fb08a", stroke_width=6, stroke_linecap="round")]


def bubble(x, y, r):
    return [k.circle(x, y, r, fill="#dff2ff", fill_opacity=0.12, stroke="#dff2ff", stroke_width=1.5,
                     stroke_opacity=0.6),
            k.circle(x - r * 0.35, y - r * 0.35, r * 0.25, fill="#ffffff", fill_opacity=0.7)]


def column(s, x, y, h, broken):
    top = y - h
    out = [k.ellipse(x + 10, y + 2, 24, 8, fill="#000000", fill_opacity=0.35),
           k.rect(x - 13, top, 26, h, fill=s.linear([(0, "#6a668e", 1), (1, "#34305a", 1)], x1=0, y1=0, x2=1, y2=0))]
    if broken:
        out.append(k.poly([(x - 13, top), (x - 4, top - 10), (x + 5, top - 2), (x + 13, top - 12), (x + 13, top)],
                          fill="#6a668e"))
    else:
        out.append(k.rect(x - 19, top - 9, 38, 10, rx=2, fill="#7a76a0", stroke="#1a1838", stroke_width=2))
    out.append(k.rect(x - 19, y - 8, 38, 9, rx=2, fill="#4a4670", stroke="#1a1838", stroke_width=2))
    return out


def star(x, y, r, a):
    return k.circle(x, y, r, fill="#f4f0d8", fill_opacity=a)


# --- one realm: its ground and its things ----------------------------------------------------------

def realm_shapes(s, r, ox):
    """Every shape of realm r as (left, right, svg text) over the realm's stretch of the strip: left and
    right in strip coordinates, the shapes drawn with x less ox (the renderer's gradients and clips
    work in 16-bit numbers, so a page keeps its own coordinates small)."""
    rnd = random.Random(100 + r)
    top, bottom, patches, accent = PALETTES[r]
    a, b = realm_range(r)
    shapes = []

    def put(x, w, items):
        shapes.append((x - w, x + w, "".join(items)))

    ground = s.linear([(0, top, 1), (1, bottom, 1)], x1=0, y1=0, x2=0, y2=PH, units="user")
    step = 640
    x = a
    while x < b:
        shapes.append((x, x + step, k.rect(x - ox - 1, 0, step + 2, PH, fill=ground)))
        x += step
    # soft patches of the realm's colours
    for px, py in scatter(rnd, r, int((b - a) / 90), 0):
        w = rnd.uniform(60, 160)
        put(px, w, [k.ellipse(px - ox, py, w, w * rnd.uniform(0.3, 0.55), fill=rnd.choice(patches),
                              fill_opacity=rnd.uniform(0.25, 0.55))])

    n = int((b - a) / 1280 * 9)
    if r == 0:
        x = a
        while x < b:
            h = rnd.uniform(110, 190)
            put(x, h, peak(s, x - ox, 60 + rnd.uniform(0, 30), h))
            x += rnd.uniform(90, 170)
        for px, py in scatter(rnd, r, n * 2, 70, 110):
            put(px, 40, pine(s, px - ox, py, rnd.uniform(50, 90)))
        for px, py in scatter(rnd, r, n // 2, 80, 120):
            w = rnd.uniform(40, 80)
            put(px, w, [k.ellipse(px - ox, py, w, w * 0.35, fill="#9fd0f0", stroke="#ffffff", stroke_width=3)])
    elif r == 1:
        x = a
        while x < b:
            l = rnd.uniform(40, 110)
            put(x, 30, [k.poly([(x - ox - 26, -2), (x - ox + 26, -2), (x - ox + rnd.uniform(-6, 6), l)], fill="#140a22")])
            x += rnd.uniform(60, 130)
        for px, py in scatter(rnd, r, n, 70, 110):
            col = rnd.choice(["#6fe0ff", "#9f7bff", "#ff7bd8", "#6fe0ff"])
            put(px, 50, crystal(s, px - ox, py, rnd.uniform(40, 80), col))
        for px, py in scatter(rnd, r, n // 2, 80, 140):
            rr = rnd.uniform(30, 60)
            put(px, rr + 20, gold_heap(s, px - ox, py, rr) + [glint(px - ox + rr * 0.3, py - rr * 0.4, 9)])
        for px, py in scatter(rnd, r, n * 2, 40, 100):
            put(px, 10, [glint(px - ox, py, rnd.uniform(3, 7), rnd.choice(["#ffd257", "#6fe0ff", "#ffffff"]))])
    elif r == 2:
        # floor slabs in rows that run on along the strip
        for row in range(0, PH, 60):
            off = 0 if (row // 60) % 2 else 60
            x = (int(a) // 120) * 120 - off
            while x < b:
                shapes.append((x, x + 120, k.rect(x - ox + 3, row + 3, 114, 54, rx=5, fill="#000000", fill_opacity=0.08)))
                x += 120
        for px, py in scatter(rnd, r, n, 80, 120):
            put(px, 30, pillar(s, px - ox, py, rnd.uniform(60, 100)))
        for px, py in scatter(rnd, r, n // 2, 70, 110):
            put(px, 50, brazier(s, px - ox, py))
    elif r == 3:
        for px, py in scatter(rnd, r, n, 90, 110):
            w = rnd.uniform(70, 150)
            put(px, w, hill(s, px - ox, py, w, rnd.choice(["#6e907c", "#3e5f4c", "#86a894"])))
        for px, py in scatter(rnd, r, n, 60, 110):
            put(px, 30, round_tree(s, px - ox, py, rnd.uniform(16, 26), rnd.choice(["#3e5f4c", "#557a64"])))
        for px, py in scatter(rnd, r, n, 0, 60):
            w = rnd.uniform(80, 200)
            put(px, w * 1.3, mist(s, px - ox, py, w))
    elif r == 4:
        for px, py in scatter(rnd, r, n * 2, 70, 110):
            put(px, 40, maple(s, px - ox, py, rnd.uniform(22, 34), rnd))
        for px, py in scatter(rnd, r, n * 4, 24, 80):
            put(px, 12, [leaf(px - ox, py, rnd.uniform(5, 9), rnd.choice(["#d8401e", "#f08a3a", "#ffd08a"]),
                              rnd.uniform(0, 360))])
    elif r == 5:
        for px, py in scatter(rnd, r, n, 60, 110):
            w = rnd.uniform(60, 140)
            put(px, w, dune(s, px - ox, py, w))
        for px, py in scatter(rnd, r, n // 2, 90, 120):
            w = rnd.uniform(60, 110)
            put(px, w, mesa(s, px - ox, py, w))
        for px, py in scatter(rnd, r, n, 40, 90):
            put(px, 10, [glint(px - ox, py, rnd.uniform(4, 8), "#fff8d8")])
    elif r == 6:
        for i in range(int((b - a) / 300)):
            x = a + i * 300 + rnd.uniform(0, 200)
            put(x + 100, 220, [k.poly([(x - ox, 0), (x - ox + 80, 0), (x - ox + 260, PH), (x - ox + 140, PH)], fill="#9fe0ff",
                                      fill_opacity=0.07)])
        for px, py in scatter(rnd, r, n, 70, 120):
            put(px, 60, coral(s, px - ox, py, rnd.uniform(40, 70), rnd.choice(["#ff7a6a", "#c870ff", "#ff9ab0"]), rnd))
        for px, py in scatter(rnd, r, n, 60, 110):
            put(px, 20, weed(s, px - ox, py, rnd.uniform(50, 90)))
        for px, py in scatter(rnd, r, n * 2, 30, 20):
            rr = rnd.uniform(4, 12)
            put(px, rr, bubble(px - ox, py, rr))
    else:
        for px, py in scatter(rnd, r, n * 8, 20, 0):
            put(px, 3, [star(px - ox, py, rnd.uniform(0.8, 2.4), rnd.uniform(0.35, 0.95))])
        for px, py in scatter(rnd, r, n // 4, 120, 140, 300):
            put(px, 90, [k.circle(px - ox, py, 80, fill=s.radial([(0, "#f4f0d8", 0.35), (1, "#f4f0d8", 0)]))])
        for px, py in scatter(rnd, r, n, 80, 130):
            put(px, 30, column(s, px - ox, py, rnd.uniform(50, 100), rnd.random() < 0.5))
        for px, py in scatter(rnd, r, n // 2, 70, 120):
            w = rnd.uniform(30, 60)
            put(px, w, [k.rect(px - ox - w / 2, py - w * 0.3, w, w * 0.3, rx=3, fill="#4a4670", stroke="#1a1838",
                               stroke_width=2)])
    return shapes


def road_shapes(x0, x1):
    """The road over [x0, x1] (with some overlap past both ends), dashes in step with the whole road,
    drawn from x0."""
    idx = [i for i, (x, _) in enumerate(ROAD.pts) if x0 - 60 <= x <= x1 + 60]
    if not idx:
        return []
    i0, i1 = idx[0], idx[-1]
    d = "M" + " L".join("%s,%s" % (k.f(x - x0), k.f(y)) for x, y in ROAD.pts[i0:i1 + 1])
    return [k.path(d, fill="none", stroke="#000000", stroke_opacity=0.25, stroke_width=40, stroke_linejoin="round",
                   transform="translate(4,5)"),
            k.path(d, fill="none", stroke="#6a4226", stroke_width=40, stroke_linejoin="round"),
            k.path(d, fill="none", stroke="#f4e3b8", stroke_width=32, stroke_linejoin="round"),
            k.path(d, fill="none", stroke="#fff8e4", stroke_width=4, stroke_linejoin="round", stroke_opacity=0.8,
                   stroke_dasharray="14 18", stroke_dashoffset=k.f(-ROAD.arc[i0] % 32))]


def end_mark(x0):
    """The road's end past the last level: a round plate where the road stops, a gold star on it and a
    pennant on a pole, so the journey visibly ends there."""
    gx, gy = maptrail.road_end()
    x, y = gx - x0, sy(gy)
    if not -120 <= x <= PW + 120:
        return []
    star = " ".join("%s,%s" % (k.f(px), k.f(py)) for px, py in k.star_points(x, y - 2, 26, 11))
    return [k.ellipse(x + 4, y + 8, 46, 20, fill="#000000", fill_opacity=0.3),
            k.ellipse(x, y, 46, 22, fill="#6a4226"),
            k.ellipse(x, y - 3, 40, 18, fill="#f4e3b8"),
            k.path("M" + star, fill="#ffd257", stroke="#8a5a12", stroke_width=3, stroke_linejoin="round"),
            k.rect(x + 30, y - 110, 6, 108, rx=3, fill="#5a3a2a", stroke=INK, stroke_width=2),
            k.path("M%s,%s L%s,%s L%s,%s Z" % (k.f(x + 36), k.f(y - 108), k.f(x + 92), k.f(y - 90), k.f(x + 36),
                                            k.f(y - 72)), fill="#e8415a", stroke=INK, stroke_width=3,
                   stroke_linejoin="round"),
            k.circle(x + 33, y - 112, 6, fill="#ffd257", stroke=INK, stroke_width=2)]


def page(p):
    x0 = (p - 1) * PW
    x1 = x0 + PW
    s = k.Svg(STORE_W, STORE_H)
    body = []
    for r in range(REALMS):
        a, b = realm_range(r)
        if b < x0 or a > x1:
            continue
        items = [t for l, rr, t in realm_shapes(s, r, x0) if rr >= x0 - 4 and l <= x1 + 4]
        if r:
            # the realm fades in over its left end, above the one before it
            la, lb = max(a - x0, -20), min(b - x0, PW + 20)
            fade = s.linear([(0, "#ffffff", 0), (1, "#ffffff", 1)], x1=a - x0, y1=0, x2=a + 2 * FADE - x0, y2=0,
                            units="user")
            mid = s.uid("m")
            s.define('<mask id="%s" maskUnits="userSpaceOnUse" x="%s" y="-10" width="%s" height="%s">'
                     '<rect x="%s" y="-10" width="%s" height="%s" fill="%s"/></mask>'
                     % (mid, k.f(la), k.f(lb - la), PH + 20, k.f(la), k.f(lb - la), PH + 20, fade))
            body.append(k.group(items, mask="url(#%s)" % mid))
        else:
            body.append(k.group(items))
    body += road_shapes(x0, x1)
    body += end_mark(x0)
    # darker bands top and bottom that frame the map without marking the joins
    body.append(k.rect(-2, 0, PW + 4, PH, fill=s.linear([(0, "#000000", 0.28), (0.16, "#000000", 0),
                                                                (0.86, "#000000", 0), (1, "#000000", 0.3)],
                                                               x1=0, y1=0, x2=0, y2=PH, units="user")))
    s.body = body
    return s.text().replace('viewBox="0 0 %d %d"' % (STORE_W, STORE_H), 'viewBox="0 0 %d %d"' % (PW, PH))


if __name__ == "__main__":
    k.run({"bk/scetion%d.svg" % p: (lambda p=p: page(p)) for p in range(1, PAGES + 1)})
