"""The eight realms behind the levels, 1280 x 960 so that 4:3 screens show no border, and the
backdrop pictures that animate some of them (torch glow, treasure gleam, fog).

The middle of each picture stays calm and mid-toned: the chains and their track run there.
Shapes are flat with soft gradients; each realm keeps to a small palette of its own.
SVG y runs down: a game position y is drawn at 960 - y.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402

W, H = 1280, 960


def ridge(rnd, base, amp, step, rough=0.55, left=-20, right=W + 20):
    """A silhouette line: midpoint displacement from left to right, closed to the bottom."""
    pts = [(left, base + rnd.uniform(-amp, amp)), (right, base + rnd.uniform(-amp, amp))]
    a = amp
    while pts[1][0] - pts[0][0] > step:
        out = [pts[0]]
        for p, q in zip(pts, pts[1:]):
            out.append(((p[0] + q[0]) / 2, (p[1] + q[1]) / 2 + rnd.uniform(-a, a)))
            out.append(q)
        pts = out
        a *= rough
    return pts


def fill_below(pts, colour, **attrs):
    return k.poly(pts + [(pts[-1][0], H + 20), (pts[0][0], H + 20)], fill=colour, **attrs)


def sky(s, top, bottom, mid=None):
    stops = [(0, top, 1), (1, bottom, 1)] if mid is None else [(0, top, 1), (0.55, mid, 1), (1, bottom, 1)]
    s.add(k.rect(0, 0, W, H, fill=s.linear(stops)))


def vignette(s, colour, strength=0.45):
    g = s.radial([(0, colour, 0), (0.62, colour, 0), (1, colour, strength)], cx=0.5, cy=0.5, r=0.72)
    s.add(k.rect(0, 0, W, H, fill=g))


def calm_centre(s, colour, strength):
    # A soft veil over the play area so the balls stand out against any detail.
    g = s.radial([(0, colour, strength), (0.7, colour, strength * 0.5), (1, colour, 0)], cx=0.5, cy=0.5, r=0.5)
    s.add(k.ellipse(W / 2, H / 2, 560, 330, fill=g))


def snow_peaks():
    s = k.Svg(W, H)
    rnd = random.Random(1)
    sky(s, "#7fa8d8", "#e6f0fa", "#b9d2ee")
    s.add(k.circle(1010, 190, 70, fill=s.radial([(0, "#fffdf0", 1), (0.5, "#fff6d8", 0.6), (1, "#fff6d8", 0)])))
    for base, amp, col, cap in ((430, 170, "#a9b9dc", "#eef3fb"), (560, 150, "#8299c4", "#f4f8ff"),
                                (690, 110, "#6a83b0", "#ffffff")):
        pts = ridge(rnd, base, amp, 12)
        s.add(fill_below(pts, col))
        # Snow caps: the upper band of the same ridge, pale.
        capped = [(x, y) for x, y in pts]
        lower = [(x, y + 40 + 25 * math.sin(x / 37.0)) for x, y in reversed(pts)]
        s.add(k.poly(capped + lower, fill=cap, fill_opacity=0.85))
    ground = ridge(rnd, 800, 30, 16, 0.5)
    s.add(fill_below(ground, s.linear([(0, "#f6f9ff", 1), (1, "#cfdcf0", 1)])))
    for x0, side in ((40, 1), (1240, -1)):
        for j in range(5):
            x = x0 + side * j * 42 + rnd.uniform(-8, 8)
            h = rnd.uniform(110, 190)
            y = 880 - j * 14
            s.add(k.poly([(x, y - h), (x - h * 0.28, y), (x + h * 0.28, y)], fill="#2f4a6a"))
            s.add(k.poly([(x, y - h), (x - h * 0.12, y - h * 0.55), (x + h * 0.1, y - h * 0.6)], fill="#eef4ff"))
    calm_centre(s, "#eef4ff", 0.25)
    vignette(s, "#1c2c4a", 0.35)
    return s.text()


def treasure_grotto():
    s = k.Svg(W, H)
    rnd = random.Random(2)
    sky(s, "#1b1030", "#2c1f3c", "#3a2850")
    back = s.radial([(0, "#5b3f7a", 0.8), (1, "#5b3f7a", 0)], cx=0.5, cy=0.55, r=0.55)
    s.add(k.rect(0, 0, W, H, fill=back))
    # Ceiling and floor of rock.
    top = [(x, H - y) for x, y in ridge(rnd, H - 150, 60, 14)]
    s.add(k.poly(top + [(W + 20, -20), (-20, -20)], fill="#140a22"))
    for j in range(9):
        x = 90 + j * 140 + rnd.uniform(-30, 30)
        l = rnd.uniform(50, 120)
        s.add(k.poly([(x - 22, 100), (x + 22, 100), (x + rnd.uniform(-5, 5), 100 + l)], fill="#140a22"))
    # Faint strata on the far wall.
    for j in range(6):
        y = 260 + j * 90
        band = [(x, y + 22 * math.sin(x / 160.0 + j)) for x in range(-20, W + 40, 40)]
        s.add(k.poly(band + [(x, y2 + 26) for x, y2 in reversed(band)], fill="#6a4a8a", fill_opacity=0.12))
    floor = ridge(rnd, 820, 25, 16)
    s.add(fill_below(floor, "#22142e"))
    # Crystals along the walls.
    for x, y, h, col in ((150, 760, 90, "#6fe0ff"), (190, 780, 60, "#9f7bff"), (1120, 260, 70, "#6fe0ff"),
                         (300, 240, 50, "#ff7bd8"), (980, 740, 60, "#9f7bff"), (620, 170, 40, "#6fe0ff")):
        glow = s.radial([(0, col, 0.5), (1, col, 0)])
        s.add(k.circle(x, y - h / 2, h, fill=glow))
        s.add(k.poly([(x, y - h), (x + h * 0.22, y - h * 0.2), (x, y), (x - h * 0.22, y - h * 0.2)], fill=col,
                     fill_opacity=0.9))
        s.add(k.poly([(x, y - h), (x + h * 0.22, y - h * 0.2), (x, y)], fill="#ffffff", fill_opacity=0.3))
    # Gold heaps where the glints fall: right (1000..1280), left (40..138) and middle (666..727).
    for cx, cy, rx, ry in ((1140, 845, 170, 70), (90, 815, 70, 32), (696, 820, 44, 20)):
        s.add(k.ellipse(cx, cy, rx, ry, fill=s.radial([(0, "#ffe38a", 1), (0.6, "#e0a030", 1), (1, "#7a4a14", 1)],
                                                      fy=0.3)))
        for _ in range(int(rx / 5)):
            px = cx + rnd.uniform(-rx * 0.8, rx * 0.8)
            py = cy - ry * 0.5 + rnd.uniform(-ry * 0.3, ry * 0.6)
            s.add(k.ellipse(px, py, 6, 3.5, fill="#ffd257", stroke="#9a6414", stroke_width=1))
    # The open chest at the upper left, under the treasure shimmer.
    s.add(k.rect(14, 160, 84, 46, rx=6, fill="#7a4322", stroke="#2b160c", stroke_width=3))
    s.add(k.path("M14,160 C20,122 92,122 98,160 Z", fill="#94552c", stroke="#2b160c", stroke_width=3))
    s.add(k.ellipse(56, 158, 34, 9, fill="#ffd65a"))
    calm_centre(s, "#3a2850", 0.3)
    vignette(s, "#08040e", 0.55)
    return s.text()


def temple():
    s = k.Svg(W, H)
    rnd = random.Random(3)
    sky(s, "#3a1f16", "#5a3222", "#7a4a30")
    # Rows of stone blocks.
    for row in range(24):
        y = row * 40
        off = 0 if row % 2 else 40
        for col in range(-1, 17):
            x = col * 80 + off
            shade = rnd.uniform(-0.04, 0.04)
            s.add(k.rect(x + 2, y + 2, 76, 36, rx=3, fill=k.mix("#6e4430", "#8a5a3c", 0.5 + shade * 6),
                         fill_opacity=0.55))
    centre = s.radial([(0, "#c07a48", 0.55), (1, "#c07a48", 0)], cx=0.5, cy=0.5, r=0.5)
    s.add(k.rect(0, 0, W, H, fill=centre))
    for x in (0, 1180):
        s.add(k.rect(x, 0, 100, H, fill=s.linear([(0, "#3a2014", 1), (0.5, "#6a4028", 1), (1, "#3a2014", 1)],
                                                  x1=0, y1=0, x2=1, y2=0)))
        for y in (120, 840):
            s.add(k.rect(x - 10, y, 120, 26, rx=4, fill="#4a2a1a", stroke="#24140c", stroke_width=2))
    # Torch sconces below the flames at (57, 229) and (1242, 219).
    for x, y in ((57, H - 229), (1242, H - 219)):
        s.add(k.path("M%s,%s l-16,-6 l32,0 z" % (x, y + 58), fill="#2b1a12"))
        s.add(k.rect(x - 5, y + 52, 10, 40, fill="#2b1a12"))
    # A carved sun disc high on the wall.
    s.add(k.circle(640, 150, 62, fill="none", stroke="#d8a060", stroke_width=6, stroke_opacity=0.5))
    for a in range(0, 360, 30):
        s.add(k.path("M640,70 L640,82", stroke="#d8a060", stroke_width=5, stroke_opacity=0.5,
                     transform="rotate(%d 640 150)" % a))
    # The floor of worn slabs.
    s.add(k.rect(100, 850, 1080, 110, fill="#3a2014", fill_opacity=0.6))
    for j in range(14):
        s.add(k.path("M%d,850 L%d,960" % (100 + j * 80, 60 + j * 86), stroke="#24140c", stroke_width=2, stroke_opacity=0.5))
    s.add(k.path("M100,850 L1180,850", stroke="#d8a060", stroke_width=3, stroke_opacity=0.35))
    # Carved bands along the top of the wall.
    for y in (60, 92):
        s.add(k.rect(100, y, 1080, 10, fill="#d8a060", fill_opacity=0.18))
    for x in range(130, 1160, 60):
        s.add(k.poly([(x, 70), (x + 15, 88), (x + 30, 70)], fill="none", stroke="#d8a060", stroke_width=2.5,
                     stroke_opacity=0.3))
    calm_centre(s, "#a86a3e", 0.2)
    vignette(s, "#140804", 0.6)
    return s.text()


def misty_valley():
    s = k.Svg(W, H)
    rnd = random.Random(4)
    sky(s, "#9fb8b0", "#e4ece4", "#c8d8cc")
    for i, (base, amp, col) in enumerate(((380, 120, "#a8c0b4"), (480, 110, "#8aa898"), (590, 100, "#6e907c"),
                                          (720, 80, "#557a64"), (840, 50, "#3e5f4c"))):
        s.add(fill_below(ridge(rnd, base, amp, 10, 0.6), col))
        mist = s.linear([(0, "#f2f6f2", 0), (0.5, "#f2f6f2", 0.55), (1, "#f2f6f2", 0)])
        s.add(k.rect(0, base + 10, W, 90, fill=mist))
    for x in (60, 130, 1150, 1220):
        h = rnd.uniform(160, 240)
        s.add(k.rect(x - 4, 900 - h, 8, h, fill="#2f4a3a"))
        s.add(k.ellipse(x, 900 - h, 40, 70, fill="#3e6a50"))
    calm_centre(s, "#eef4ee", 0.2)
    vignette(s, "#1e2e26", 0.35)
    return s.text()


def maple_wood():
    s = k.Svg(W, H)
    rnd = random.Random(5)
    sky(s, "#f6c27a", "#f8e2b8", "#f4d29a")
    s.add(fill_below(ridge(rnd, 520, 60, 14), "#e89a58"))
    s.add(fill_below(ridge(rnd, 640, 40, 14), "#d07440"))
    for x in list(range(-20, 300, 70)) + list(range(1000, 1320, 70)):
        h = rnd.uniform(380, 560)
        s.add(k.rect(x - 9, 900 - h, 18, h, fill="#5a3222"))
        for _ in range(6):
            cx, cy = x + rnd.uniform(-70, 70), 900 - h + rnd.uniform(-40, 160)
            col = rnd.choice(["#d8401e", "#e8642a", "#f09a2a", "#b8301a"])
            s.add(k.circle(cx, cy, rnd.uniform(45, 80), fill=col, fill_opacity=0.92))
    floor = ridge(rnd, 830, 20, 16)
    s.add(fill_below(floor, s.linear([(0, "#c85a26", 1), (1, "#8a3a1a", 1)])))
    for _ in range(80):
        x, y = rnd.uniform(0, W), rnd.uniform(840, 950)
        s.add(k.ellipse(x, y, 7, 4, angle=rnd.uniform(0, 180), fill=rnd.choice(["#f0a030", "#e05a20", "#ffd060"])))
    calm_centre(s, "#fbe8c8", 0.25)
    vignette(s, "#4a1a08", 0.35)
    return s.text()


def desert():
    s = k.Svg(W, H)
    rnd = random.Random(6)
    sky(s, "#f0a85a", "#fff0c8", "#fcd68a")
    s.add(k.circle(300, 230, 120, fill=s.radial([(0, "#fffbe8", 1), (0.45, "#fff2b8", 0.9), (1, "#ffe08a", 0)])))
    for base, amp, col in ((560, 50, "#e8b060"), (660, 60, "#d89848"), (780, 50, "#c47e36"), (880, 30, "#a8652a")):
        pts = ridge(rnd, base, amp, 20, 0.45)
        s.add(fill_below(pts, col))
        s.add(k.poly(pts + [(x, y + 18) for x, y in reversed(pts)], fill="#fff0c0", fill_opacity=0.25))
    # A far pyramid and a few stones, nothing of any real place.
    s.add(k.poly([(980, 560), (1090, 430), (1200, 560)], fill="#d89a50"))
    s.add(k.poly([(1090, 430), (1200, 560), (1120, 560)], fill="#b87a38"))
    # Wind-worn rocks and dry shrubs in the foreground corners.
    for x, y, w, h in ((40, 830, 120, 70), (150, 850, 70, 40), (1110, 840, 140, 80), (1040, 860, 60, 34)):
        s.add(k.path("M%s,%s C%s,%s %s,%s %s,%s Z" % (k.f(x), k.f(y), k.f(x + w * 0.1), k.f(y - h), k.f(x + w * 0.9),
                                                   k.f(y - h * 1.1), k.f(x + w), k.f(y)), fill="#9a5a28"))
        s.add(k.path("M%s,%s C%s,%s %s,%s %s,%s" % (k.f(x + w * 0.2), k.f(y - h * 0.55), k.f(x + w * 0.4),
                                                 k.f(y - h * 0.8), k.f(x + w * 0.7), k.f(y - h * 0.85), k.f(x + w * 0.85),
                                                 k.f(y - h * 0.6)),
                     fill="none", stroke="#f0c080", stroke_width=3, stroke_opacity=0.5))
    for x in (250, 980):
        for a in range(-60, 61, 30):
            s.add(k.path("M%d,870 l%s,%s" % (x, k.f(26 * math.sin(math.radians(a))), k.f(-26 * math.cos(math.radians(a)))),
                         stroke="#6a4a24", stroke_width=2.5, stroke_linecap="round"))
    calm_centre(s, "#fff4d8", 0.2)
    vignette(s, "#6a3010", 0.3)
    return s.text()


def coral_deep():
    s = k.Svg(W, H)
    rnd = random.Random(7)
    sky(s, "#1a7ab0", "#06284a", "#0e4e7e")
    for j in range(6):
        x = 150 + j * 200 + rnd.uniform(-40, 40)
        s.add(k.poly([(x - 30, 0), (x + 30, 0), (x + 160, H), (x + 40, H)], fill="#bfefff", fill_opacity=0.06))
    s.add(fill_below(ridge(rnd, 820, 30, 16), "#0a3050"))
    # Swaying weed along the sides, behind the corals.
    for x in (30, 250, 1010, 1250):
        for j in range(3):
            x0 = x + j * 18
            h = rnd.uniform(160, 260)
            d = "M%s,860 C%s,%s %s,%s %s,%s" % (k.f(x0), k.f(x0 - 30), k.f(860 - h * 0.3), k.f(x0 + 30),
                                                k.f(860 - h * 0.7), k.f(x0 + rnd.uniform(-10, 10)), k.f(860 - h))
            s.add(k.path(d, fill="none", stroke="#2f9a7a", stroke_width=9, stroke_linecap="round", stroke_opacity=0.85))
    for x, col in ((80, "#ff7a6a"), (190, "#ffb060"), (1090, "#ff6aa8"), (1200, "#ff8a5a"), (980, "#c870ff"),
                   (330, "#ff9ac0")):
        base = 850
        for b in range(5):
            a = math.radians(-90 + (b - 2) * 22 + rnd.uniform(-6, 6))
            l = rnd.uniform(110, 190)
            x2, y2 = x + l * math.cos(a), base + l * math.sin(a)
            s.add(k.path("M%s,%s Q%s,%s %s,%s" % (k.f(x), base, k.f(x + (x2 - x) * 0.3), k.f(base + (y2 - base) * 0.7),
                                                  k.f(x2), k.f(y2)),
                         fill="none", stroke=col, stroke_width=14, stroke_linecap="round"))
            s.add(k.circle(x2, y2, 10, fill=col))
    # A small shoal far off, flat shapes only.
    for j in range(7):
        fx, fy = 860 + j * 34 + rnd.uniform(-8, 8), 230 + rnd.uniform(-25, 25)
        s.add(k.ellipse(fx, fy, 12, 5, fill="#0b3a66", fill_opacity=0.55))
        s.add(k.poly([(fx + 10, fy), (fx + 19, fy - 6), (fx + 19, fy + 6)], fill="#0b3a66", fill_opacity=0.55))
    for _ in range(40):
        s.add(k.circle(rnd.uniform(0, W), rnd.uniform(100, 880), rnd.uniform(2, 6), fill="none",
                       stroke="#dff6ff", stroke_width=1.2, stroke_opacity=0.5))
    calm_centre(s, "#2a80b8", 0.2)
    vignette(s, "#020c1a", 0.5)
    return s.text()


def starlit_ruins():
    s = k.Svg(W, H)
    rnd = random.Random(8)
    sky(s, "#0a0c26", "#2a2a5a", "#161a40")
    for _ in range(160):
        x, y = rnd.uniform(0, W), rnd.uniform(0, 620)
        r = rnd.choice((0.8, 1.0, 1.2, 1.8))
        s.add(k.circle(x, y, r, fill="#ffffff", fill_opacity=rnd.uniform(0.4, 1.0)))
    s.add(k.circle(1030, 200, 56, fill="#f4f0d8"))
    s.add(k.circle(1052, 186, 50, fill="#161a40"))
    s.add(fill_below(ridge(rnd, 760, 40, 16), "#1c1a34"))
    # A broken arch far off, darker than the columns in front.
    s.add(k.path("M880,760 L880,600 A90,90 0 0 1 1060,600 L1060,640 L1040,640 L1040,605 A70,70 0 0 0 900,605 "
                 "L900,760 Z", fill="#26244a"))
    s.add(k.path("M300,760 L300,640 L330,620 L330,760 Z", fill="#26244a"))
    for x, h, broken in ((70, 420, 0), (200, 300, 1), (1080, 360, 1), (1210, 440, 0)):
        s.add(k.rect(x - 30, 860 - h, 60, h, fill="#4a4670"))
        for j in range(1, 6):
            s.add(k.rect(x - 30 + j * 10, 860 - h, 3, h, fill="#3a3660"))
        if broken:
            s.add(k.poly([(x - 34, 860 - h), (x + 34, 860 - h), (x + 10, 860 - h - 30), (x - 20, 860 - h - 12)],
                         fill="#4a4670"))
        else:
            s.add(k.rect(x - 42, 860 - h - 24, 84, 24, rx=3, fill="#57537e"))
    s.add(k.rect(0, 860, W, 100, fill="#14122a"))
    calm_centre(s, "#3a3a70", 0.25)
    vignette(s, "#02020a", 0.5)
    return s.text()


def torch_glow(top):
    # Warm light spilling from the torches along the top and the bottom of the temple. A quarter of
    # the size it shows at: the level stretches the soft gradient over the field's width.
    s = k.Svg(320, 65)
    stops = [(0, "#ffb850", 0.55), (0.6, "#ff8a30", 0.2), (1, "#ff8a30", 0)]
    g = s.radial(stops, cx=0.5, cy=0 if top else 1, r=0.9)
    s.add(k.rect(0, 0, 320, 65, fill=g))
    return s.text()


def treasure_gleam():
    s = k.Svg(180, 120)
    g = s.radial([(0, "#fff6c0", 0.9), (0.4, "#ffd860", 0.45), (1, "#ffb020", 0)])
    s.add(k.ellipse(90, 60, 88, 56, fill=g))
    s.add(k.poly(k.star_points(110, 44, 18, 3, 4, -90), fill="#ffffff", fill_opacity=0.9))
    return s.text()


def glint():
    s = k.Svg(40, 40)
    g = s.radial([(0, "#ffffff", 0.9), (0.5, "#fff0a0", 0.4), (1, "#ffd040", 0)])
    s.add(k.circle(20, 20, 19, fill=g))
    s.add(k.poly(k.star_points(20, 20, 18, 2.4, 4, -90), fill="#ffffff"))
    return s.text()


def fog():
    s = k.Svg(900, 260)
    rnd = random.Random(44)
    blur = s.blur(14)
    parts = []
    for _ in range(14):
        parts.append(k.ellipse(rnd.uniform(140, 760), rnd.uniform(90, 170), rnd.uniform(90, 180),
                               rnd.uniform(30, 60), fill="#f4f8f6", fill_opacity=rnd.uniform(0.25, 0.5)))
    s.add(k.group(parts, filter=blur))
    return s.text()


pictures = {
    "bk/pass1_bk.svg": snow_peaks,
    "bk/pass2_bk.svg": treasure_grotto,
    "bk/pass3_bk.svg": temple,
    "bk/pass4_bk.svg": misty_valley,
    "bk/pass5_bk.svg": maple_wood,
    "bk/pass6_bk.svg": desert,
    "bk/pass7_bk.svg": coral_deep,
    "bk/pass8_bk.svg": starlit_ruins,
    "temp/huoyanguang1.svg": lambda: torch_glow(True),
    "temp/huoyanguang2.svg": lambda: torch_glow(False),
    "temp/baozan2x.svg": treasure_gleam,
    "temp/baozan3x.svg": glint,
    "temp/YUNWU.svg": fog,
}
k.run(pictures)
