"""The grey ball: 20 frames of one full turn, and its shadow.

Frames carry lightness only; the game takes hue and saturation from the ball's tint. The
body sits near lightness 0.5, where every tint is at full strength; a pale swirl band and two
dark dots ride on the surface and travel toward +x as the ball rolls forward; the gloss and the
rim light stay fixed, as the light does.
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "art"))
import svgkit as k  # noqa: E402

SIZE = 56
C = SIZE / 2
R = 26.5
FRAMES = 20
# Surface features: (unit point on the sphere, radius in radians, lightness).
DOTS = [((0.0, 0.62, 0.78), 0.22, 0.30), ((0.0, -0.55, -0.83), 0.22, 0.30),
        ((0.7, -0.2, 0.68), 0.13, 0.72)]


def norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


def turn(p, theta):
    """Rolling forward turns the sphere about the picture's y axis: the front moves toward +x."""
    x, y, z = p
    return (x * math.cos(theta) + z * math.sin(theta), y, -x * math.sin(theta) + z * math.cos(theta))


def screen(p):
    return (C + p[0] * R, C - p[1] * R)


def band(theta, normal, width):
    """The visible part of a band around the great circle with this normal, as one polygon."""
    n = norm(normal)
    a = norm((n[1], -n[0], 0.0)) if abs(n[2]) < 0.9 else (1.0, 0.0, 0.0)
    b = (n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0])
    steps = 180
    ring = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        c = tuple(math.cos(t) * a[j] + math.sin(t) * b[j] for j in range(3))
        up = turn(tuple(math.cos(width) * c[j] + math.sin(width) * n[j] for j in range(3)), theta)
        dn = turn(tuple(math.cos(width) * c[j] - math.sin(width) * n[j] for j in range(3)), theta)
        ring.append((turn(c, theta)[2], up, dn))
    # Start the walk on a hidden sample so that the visible run is contiguous.
    start = min(range(steps), key=lambda i: ring[i][0])
    ring = ring[start:] + ring[:start]
    vis = [r for r in ring if r[0] > -0.02]
    if len(vis) < 3:
        return None
    pts = [screen(r[1]) for r in vis] + [screen(r[2]) for r in reversed(vis)]
    return pts


def frame(i):
    theta = 2 * math.pi * i / FRAMES
    s = k.Svg(SIZE, SIZE)
    clip = s.clip_circle(C, C, R)
    body = s.radial([(0, k.grey(0.66), 1), (0.45, k.grey(0.52), 1), (0.82, k.grey(0.40), 1),
                     (1, k.grey(0.22), 1)], cx=0.5, cy=0.5, r=0.5, fx=0.4, fy=0.36)
    s.add(k.circle(C, C, R, fill=body))
    parts = []
    pts = band(theta, (1.0, 0.0, 0.35), 0.2)
    if pts:
        parts.append(k.poly(pts, fill=k.grey(0.80), fill_opacity=0.85))
    for p, rad, light in DOTS:
        q = turn(norm(p), theta)
        if q[2] <= 0.05:
            continue
        x, y = screen(q)
        r = R * math.sin(rad)
        # Foreshortened toward the rim: squeezed along the radius.
        ang = math.degrees(math.atan2(y - C, x - C))
        parts.append(k.ellipse(x, y, r * q[2], r, angle=ang, fill=k.grey(light),
                               fill_opacity=min(1.0, q[2] * 2.5)))
    s.add(k.group(parts, clip_path=clip))
    # Darker limb over the pattern so that it rounds off with the body.
    limb = s.radial([(0, k.grey(0), 0), (0.7, k.grey(0), 0), (0.93, k.grey(0.05), 0.45),
                     (1, k.grey(0.02), 0.75)])
    s.add(k.circle(C, C, R, fill=limb))
    # Rim light from below right, gloss from above left.
    rim = s.radial([(0, k.grey(1), 0), (0.78, k.grey(1), 0), (0.95, k.grey(0.85), 0.55),
                    (1, k.grey(0.85), 0)], cx=0.5, cy=0.5, r=0.5, fx=0.38, fy=0.3)
    s.add(k.path("M %s %s A %s %s 0 0 0 %s %s" % (k.f(C + R * 0.98), k.f(C + R * 0.2), k.f(R), k.f(R),
                                                 k.f(C - R * 0.2), k.f(C + R * 0.98)),
                 fill="none", stroke=k.grey(0.78), stroke_width=2.2, stroke_opacity=0.55,
                 stroke_linecap="round", filter=s.blur(0.8)))
    s.add(k.circle(C, C, R, fill=rim))
    gloss = s.radial([(0, k.grey(1), 0.95), (0.5, k.grey(1), 0.5), (1, k.grey(1), 0)])
    s.add(k.ellipse(C - 8.5, C - 10, 9, 6, angle=-35, fill=gloss))
    s.add(k.circle(C - 10, C - 11.5, 2.6, fill=k.grey(1), fill_opacity=0.95))
    s.add(k.circle(C, C, R - 0.4, fill="none", stroke=k.grey(0.12), stroke_width=0.9, stroke_opacity=0.8))
    return s.text()


def shadow():
    s = k.Svg(SIZE, SIZE)
    g = s.radial([(0, k.grey(0), 0.55), (0.6, k.grey(0), 0.35), (1, k.grey(0), 0)])
    s.add(k.circle(C, C, R + 1, fill=g))
    return s.text()


pictures = {"sheet/roll_%02d.svg" % i: (lambda i=i: frame(i)) for i in range(FRAMES)}
pictures["sheet/shadow.svg"] = shadow
k.run(pictures)
