"""Frames of the short effect animations: the effect glow, the bomb blast, the lightning
strikes, the torch fire and the treasure shimmer. Each is a loop or a one-shot of sheet frames
named "<animation>_<nn>.png".
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402

GLOW_FRAMES = 12
BLAST_FRAMES = 12
STRIKE_FRAMES = 10
FLASH_FRAMES = 8
TORCH_FRAMES = 12
SHIMMER_FRAMES = 16


def glow(i):
    # Golden halo that breathes and a ring of four sparks turning around the ball.
    s = k.Svg(84, 84)
    t = i / GLOW_FRAMES
    pulse = 0.5 + 0.5 * math.sin(2 * math.pi * t)
    halo = s.radial([(0, "#fff2b0", 0), (0.52, "#fff2b0", 0), (0.66, "#ffd65a", 0.55 + 0.3 * pulse),
                     (0.82, "#ffae2e", 0.25 + 0.2 * pulse), (1, "#ff8a1e", 0)])
    s.add(k.circle(42, 42, 41, fill=halo))
    for j in range(4):
        a = 2 * math.pi * (t + j / 4)
        x, y = 42 + 33 * math.cos(a), 42 + 33 * math.sin(a)
        s.add(k.poly(k.star_points(x, y, 5.5, 1.8, 4, math.degrees(a)), fill="#fffbe8", fill_opacity=0.95))
    return s.text()


def blast(i):
    s = k.Svg(128, 128)
    t = i / (BLAST_FRAMES - 1)
    c = 64
    fade = 1 - t
    r = 14 + 46 * math.sqrt(t)
    core = s.radial([(0, "#ffffff", fade), (0.3, "#fff0a0", fade), (0.65, "#ff9a2a", 0.9 * fade),
                     (1, "#d0301a", 0)])
    s.add(k.circle(c, c, r, fill=core))
    ring = 20 + 42 * t
    s.add(k.circle(c, c, ring, fill="none", stroke="#fff2c0", stroke_width=6 * fade + 0.5,
                   stroke_opacity=0.8 * fade))
    rnd = random.Random(7)
    for j in range(10):
        a = 2 * math.pi * j / 10 + rnd.uniform(-0.2, 0.2)
        d0 = 8 + 40 * t
        d1 = d0 + 10 + 8 * rnd.random()
        s.add(k.path("M%s,%s L%s,%s" % (k.f(c + d0 * math.cos(a)), k.f(c + d0 * math.sin(a)),
                                         k.f(c + d1 * math.cos(a)), k.f(c + d1 * math.sin(a))),
                     stroke="#ffe27a", stroke_width=3.5 * fade + 0.5, stroke_opacity=fade,
                     stroke_linecap="round"))
    for j in range(6):
        a = 2 * math.pi * j / 6 + 0.5
        d = 20 + 30 * t
        s.add(k.circle(c + d * math.cos(a), c + d * math.sin(a), 7 * (0.3 + t) * fade + 0.5,
                       fill="#6b5a66", fill_opacity=0.5 * fade))
    return s.text()


def bolt_path(rnd, x0, y0, x1, y1, jag, steps):
    pts = [(x0, y0)]
    for j in range(1, steps):
        u = j / steps
        pts.append((x0 + (x1 - x0) * u + rnd.uniform(-jag, jag), y0 + (y1 - y0) * u))
    pts.append((x1, y1))
    return "M" + " L".join("%s,%s" % (k.f(x), k.f(y)) for x, y in pts)


def strike(i, name):
    # A bolt from above onto the ball (bottom centre of the frame), bright then flickering out.
    s = k.Svg(96, 192)
    rnd = random.Random(100 + i)
    t = i / (STRIKE_FRAMES - 1)
    alpha = 1.0 if i < 3 else max(0.0, 1 - (i - 2) / (STRIKE_FRAMES - 3)) * (0.6 + 0.4 * (i % 2))
    glow = s.radial([(0, "#e8f6ff", 0.9 * alpha), (0.5, "#7cc4ff", 0.45 * alpha), (1, "#3a70ff", 0)])
    s.add(k.circle(48, 160, 30 + 6 * t, fill=glow))
    d = bolt_path(rnd, 48 + rnd.uniform(-10, 10), 0, 48, 160, 10, 9)
    blur = s.blur(2.5)
    s.add(k.path(d, fill="none", stroke="#7cc4ff", stroke_width=9, stroke_opacity=0.6 * alpha, filter=blur,
                 stroke_linejoin="round"))
    s.add(k.path(d, fill="none", stroke="#ffffff", stroke_width=3.2, stroke_opacity=alpha,
                 stroke_linejoin="round"))
    fork = bolt_path(rnd, 48, 80, 48 + rnd.choice((-30, 30)), 130, 8, 5)
    s.add(k.path(fork, fill="none", stroke="#dff2ff", stroke_width=1.8, stroke_opacity=0.8 * alpha))
    return s.text()


def flash(i):
    # A white-blue burst and crackle on a struck ball.
    s = k.Svg(96, 96)
    t = i / (FLASH_FRAMES - 1)
    a = 1 - t
    g = s.radial([(0, "#ffffff", a), (0.4, "#bfe4ff", 0.8 * a), (1, "#4a8cff", 0)])
    s.add(k.circle(48, 48, 20 + 26 * t, fill=g))
    rnd = random.Random(300 + i)
    for j in range(5):
        ang = 2 * math.pi * j / 5 + rnd.uniform(0, 1)
        r0, r1 = 8 + 10 * t, 30 + 14 * t
        pts = []
        for m in range(5):
            u = m / 4
            rr = r0 + (r1 - r0) * u
            aa = ang + rnd.uniform(-0.25, 0.25)
            pts.append((48 + rr * math.cos(aa), 48 + rr * math.sin(aa)))
        s.add(k.path("M" + " L".join("%s,%s" % (k.f(x), k.f(y)) for x, y in pts), fill="none",
                     stroke="#ffffff", stroke_width=2, stroke_opacity=a, stroke_linejoin="round"))
    return s.text()


def torch(i):
    # A torch flame on a temple wall; the loop sways and flickers.
    s = k.Svg(72, 120)
    t = 2 * math.pi * i / TORCH_FRAMES
    sway = 4 * math.sin(t)
    tall = 1 + 0.08 * math.sin(2 * t + 1)
    halo = s.radial([(0, "#ffcf6a", 0.55), (0.6, "#ff8a2a", 0.18), (1, "#ff6a1a", 0)])
    s.add(k.circle(36, 62, 34 + 2 * math.sin(3 * t), fill=halo))
    top = 70 - 56 * tall
    outer = s.linear([(0, "#fff0a0", 1), (0.5, "#ff9a2a", 1), (1, "#d8341a", 1)])
    d = ("M36,%s C%s,%s 56,58 52,76 C49,88 42,92 36,92 C30,92 23,88 20,76 C16,60 %s,%s 36,%s Z"
         % (k.f(top), k.f(46 + sway), k.f(top + 20), k.f(28 + sway), k.f(top + 26), k.f(top)))
    s.add(k.path(d, fill=outer))
    inner_top = 84 - 36 * tall
    d2 = ("M36,%s C%s,%s 45,72 44,82 C43,88 40,90 36,90 C32,90 29,88 28,82 C27,72 %s,%s 36,%s Z"
          % (k.f(inner_top), k.f(40 + sway * 0.6), k.f(inner_top + 12), k.f(32 + sway * 0.6),
             k.f(inner_top + 14), k.f(inner_top)))
    s.add(k.path(d2, fill="#fff7cc"))
    # The bowl of the torch.
    s.add(k.path("M18,90 L54,90 L48,104 L24,104 Z", fill="#6a3f24", stroke="#2b1a12", stroke_width=2,
                 stroke_linejoin="round"))
    s.add(k.rect(32, 104, 8, 14, fill="#4a2c1a", stroke="#2b1a12", stroke_width=1.5))
    return s.text()


def shimmer(i):
    # Sparkles winking over a heap of gold, in a loop.
    s = k.Svg(140, 140)
    rnd = random.Random(41)
    spots = [(rnd.uniform(20, 120), rnd.uniform(20, 120), rnd.uniform(0, 1)) for _ in range(7)]
    glow = s.radial([(0, "#fff0a0", 0.35 + 0.15 * math.sin(2 * math.pi * i / SHIMMER_FRAMES)),
                     (1, "#ffb830", 0)])
    s.add(k.circle(70, 70, 68, fill=glow))
    for x, y, ph in spots:
        v = math.sin(math.pi * ((i / SHIMMER_FRAMES + ph) % 1.0))
        if v < 0.15:
            continue
        s.add(k.poly(k.star_points(x, y, 11 * v, 2.2 * v, 4, -90), fill="#fffbe6", fill_opacity=v))
    return s.text()


COIN_FRAMES = 16
WIN_FRAMES = 6


def coin(s, x, y, r, turn):
    # A gold coin seen at an angle: its width follows the turn.
    w = max(1.5, r * abs(math.cos(turn)))
    g = s.radial([(0, "#fff4b0", 1), (0.6, "#ffc83a", 1), (1, "#b87414", 1)], fx=0.35, fy=0.3)
    return k.ellipse(x, y, w, r, fill=g, stroke="#7a4a10", stroke_width=1.4)


def coin_rain(i):
    # Coins tumbling down from the top of the screen (the animation stands at the top edge). Drawn
    # at half size and shown at scale 1.8, to keep the sheet small.
    s = k.Svg(200, 400)
    rnd = random.Random(77)
    t = i / (COIN_FRAMES - 1)
    parts = []
    for j in range(22):
        x0 = rnd.uniform(12, 188)
        delay = rnd.uniform(0, 0.45)
        speed = rnd.uniform(0.9, 1.3)
        u = (t - delay) * speed
        if u <= 0 or u > 1:
            continue
        y = -12 + 424 * u * u
        parts.append(coin(s, x0 + 11 * math.sin(6 * u + j), y, rnd.uniform(5, 8), 8 * u + j))
    fade = 1 if t < 0.8 else (1 - t) / 0.2
    s.add(k.group(parts, opacity=k.f(fade)))
    return s.text()


def win_glow(i):
    # Rays turning behind a won result; twelve rays turn a twelfth of a circle per loop. Drawn
    # small and shown at scale 1.6.
    s = k.Svg(250, 250)
    t = i / WIN_FRAMES
    glow = s.radial([(0, "#fff6c8", 0.9), (0.4, "#ffd860", 0.4), (1, "#ffb020", 0)])
    s.add(k.circle(125, 125, 124, fill=glow))
    for j in range(12):
        a = 360 * (j / 12 + t / 12)
        s.add(k.path("M125,125 L119,6 L131,6 Z", fill="#fff2b0", fill_opacity=0.45,
                     transform="rotate(%s 125 125)" % k.f(a)))
    return s.text()


pictures = {}
for i in range(COIN_FRAMES):
    pictures["sheet/jinbidiaoluo_%02d.svg" % i] = lambda i=i: coin_rain(i)
for i in range(WIN_FRAMES):
    pictures["sheet/change_win_effect_%02d.svg" % i] = lambda i=i: win_glow(i)
for i in range(GLOW_FRAMES):
    pictures["sheet/specialeffect_%02d.svg" % i] = lambda i=i: glow(i)
for i in range(BLAST_FRAMES):
    pictures["sheet/baozha_%02d.svg" % i] = lambda i=i: blast(i)
for i in range(STRIKE_FRAMES):
    pictures["sheet/shandian2_%02d.svg" % i] = lambda i=i: strike(i, "shandian2")
for i in range(FLASH_FRAMES):
    pictures["sheet/newflash_%02d.svg" % i] = lambda i=i: flash(i)
for i in range(TORCH_FRAMES):
    pictures["sheet/huoyan_fire_%02d.svg" % i] = lambda i=i: torch(i)
for i in range(SHIMMER_FRAMES):
    pictures["sheet/baozangh_%02d.svg" % i] = lambda i=i: shimmer(i)
k.run(pictures)
