"""Small helpers for the picture generators: an SVG document, greys and gradients.

Every generator is a script with one entry, run as `gen.py --list` (prints the SVGs it
writes, relative to the output folder) or `gen.py OUTDIR` (writes them). The folder of
each SVG tells the build what it becomes: sheet/ a sprite frame, temp/ a PNG file,
bk/ a JPEG background, particles/ a particle texture.
"""
import math
import os
import sys


def grey(l):
    """A neutral grey of lightness l (0..1): ball frames carry lightness only."""
    v = max(0, min(255, round(l * 255)))
    return "#%02x%02x%02x" % (v, v, v)


def rgb(r, g, b):
    return "#%02x%02x%02x" % (round(r), round(g), round(b))


def mix(c1, c2, t):
    """Blend two '#rrggbb' colours."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return rgb(*[a[i] + (b[i] - a[i]) * t for i in range(3)])


def f(v):
    """Numbers printed short and always the same way."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, element):
        self.body.append(element)

    def define(self, element):
        self.defs.append(element)

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
        gid = self.uid("r")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.define('<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s"%s>%s</radialGradient>'
                    % (gid, f(cx), f(cy), f(r), f(fx), f(fy), u, s))
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.uid("l")
        u = ' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        s = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a))
                    for o, c, a in stops)
        self.define('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>'
                    % (gid, f(x1), f(y1), f(x2), f(y2), u, s))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("b")
        self.define('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                    '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return "url(#%s)" % fid

    def clip_circle(self, cx, cy, r):
        cid = self.uid("c")
        self.define('<clipPath id="%s"><circle cx="%s" cy="%s" r="%s"/></clipPath>' % (cid, f(cx), f(cy), f(r)))
        return "url(#%s)" % cid

    def text(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n'
                % (self.width, self.height, self.width, self.height, "\n".join(self.defs), "\n".join(self.body)))


def poly(points, **attrs):
    d = "M" + " L".join("%s,%s" % (f(x), f(y)) for x, y in points) + " Z"
    return path(d, **attrs)


def path(d, **attrs):
    return '<path d="%s"%s/>' % (d, _attrs(attrs))


def circle(cx, cy, r, **attrs):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (f(cx), f(cy), f(r), _attrs(attrs))


def ellipse(cx, cy, rx, ry, angle=0, **attrs):
    t = ' transform="rotate(%s %s %s)"' % (f(angle), f(cx), f(cy)) if angle else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s%s/>' % (f(cx), f(cy), f(rx), f(ry), t, _attrs(attrs))


def rect(x, y, w, h, rx=0, **attrs):
    r = ' rx="%s"' % f(rx) if rx else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (f(x), f(y), f(w), f(h), r, _attrs(attrs))


def group(children, **attrs):
    return "<g%s>%s</g>" % (_attrs(attrs), "".join(children))


def _attrs(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(' %s="%s"' % (k, f(v) if isinstance(v, float) else v))
    return "".join(out)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def run(pictures):
    """pictures: dict of relative SVG path -> function returning the SVG text."""
    if len(sys.argv) == 2 and sys.argv[1] == "--list":
        for rel in sorted(pictures):
            print(rel)
        return
    if len(sys.argv) != 2:
        sys.exit("usage: %s --list | OUTDIR" % sys.argv[0])
    out = sys.argv[1]
    for rel in sorted(pictures):
        target = os.path.join(out, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        text = pictures[rel]()
        # Leave unchanged pictures untouched, so that only what changed is rasterised again.
        if os.path.exists(target):
            with open(target, encoding="utf-8") as fh:
                if fh.read() == text:
                    continue
        tmp = target + ".tmp"
        with open(tmp, "w", encoding="utf-8") as fh:
            fh.write(text)
        os.replace(tmp, target)
