"""A path design: one or two paths with their overlaps, and the shooters.

Designs are read from assets/levels/designs.json. Where a path crosses itself,
the crossing is found here and covered by a bridge: the steps of the passage
that runs under it become the bridge's covered steps. Tunnels cover a stretch
given as fractions of the path.
"""
import math

from geometry import DesignError, directions, mirror, quantize, resample, spiral, turtle

TRACK_WIDTH = 60.0      # width of the drawn groove; a ball is 50 across
MIN_SEP = 56.0          # closest two stretches of track may come, outside a crossing
COVER_DIST = 60.0       # a passage under a bridge is covered where it is this close to the top one
LOCAL_STEPS = 56        # samples nearer than this along the path are the same stretch


class Overlap:
    """A picture laid over a stretch of one path (a bridge or a tunnel)."""

    def __init__(self, kind, steps, stretch):
        self.kind = kind            # "bridge" or "tunnel"
        self.steps = steps          # covered step indices, ascending
        self.stretch = stretch      # the points the picture is drawn along
        self.picture = ""           # runtime name of the picture, set by the writer
        self.x = self.y = 0.0       # centre of the picture in the design frame
        self.size = (0, 0)          # picture size in pixels
        self.box = None             # (left, bottom, right, top) in the design frame


class Path:
    def __init__(self, stem, points, dirs):
        self.stem = stem            # file stem, e.g. "d07_1"
        self.points = points        # quantized positions
        self.dirs = dirs            # quantized unit directions
        self.overlaps = []

    @property
    def count(self):
        return len(self.points)

    def under_bridges(self):
        """Steps that pass under a bridge: the only place two stretches may come close."""
        out = set()
        for o in self.overlaps:
            if o.kind == "bridge":
                out.update(o.steps)
        return out


class Design:
    def __init__(self, name, title, shooters, split, paths, realm_hint=None):
        self.name = name
        self.title = title
        self.shooters = shooters
        self.split = split
        self.paths = paths


def serpentine_segments(rows, length, gap, first_turn):
    """Rows of `length` joined by half turns of diameter `gap`; first_turn "left" or "right"."""
    sign = 1 if first_turn == "left" else -1
    segs = []
    for r in range(rows):
        segs.append(["L", length])
        if r < rows - 1:
            segs.append(["A", gap / 2.0, sign * 180])
            sign = -sign
    return segs


def rectspiral_segments(width, height, gap, radius, laps, turn):
    """A spiral of straight sides and rounded corners; each lap runs `gap` inside the one before.

    Sides run w, h, w, h-g, w-g, h-2g, w-2g, ... measured corner to corner.
    """
    sign = 1 if turn == "left" else -1
    segs = []
    sides = int(round(laps * 4))
    for k in range(sides):
        if k % 2 == 0:
            side = width - max(0, k // 2 - 1) * gap
        else:
            side = height - (k // 2) * gap
        straight = side - 2 * radius
        if straight <= 0:
            raise DesignError("rectangular spiral closes in on itself after %d sides" % k)
        segs.append(["L", straight])
        if k < sides - 1:
            segs.append(["A", radius, sign * 90])
    return segs


def _dense_of(entry, built):
    if "serpentine" in entry:
        t = entry["serpentine"]
        segs = t.get("pre", []) + serpentine_segments(t["rows"], t["length"], t["gap"], t.get("turn", "left")) \
            + t.get("post", [])
        return turtle(t["start"], t["heading"], segs)
    if "rectspiral" in entry:
        t = entry["rectspiral"]
        segs = t.get("pre", []) + rectspiral_segments(t["width"], t["height"], t["gap"], t["radius"], t["laps"],
                                                      t.get("turn", "right")) + t.get("post", [])
        return turtle(t["start"], t["heading"], segs)
    if "turtle" in entry:
        t = entry["turtle"]
        return turtle(t["start"], t["heading"], t["segments"])
    if "spiral" in entry:
        s = entry["spiral"]
        pts = spiral(s["center"], s["outer"], s["inner"], s["turns"], s["start"],
                     s.get("clockwise", False), s.get("lead", 0.0))
        pre = s.get("pre")
        if pre:
            # walked backwards from the spiral's mouth, then turned round
            (x0, y0), (x1, y1) = pts[0], pts[1]
            back = math.degrees(math.atan2(y0 - y1, x0 - x1))
            head = turtle((x0, y0), back, pre)
            head.reverse()
            pts = head[:-1] + pts
        tail = s.get("tail")
        if tail:
            # carry on as a turtle from the spiral's last point and heading
            (x0, y0), (x1, y1) = pts[-2], pts[-1]
            heading = math.degrees(math.atan2(y1 - y0, x1 - x0))
            pts = pts + turtle((x1, y1), heading, tail)[1:]
        return pts
    if "mirror_of" in entry:
        k = entry["mirror_of"]
        if k >= len(built):
            raise DesignError("mirror_of names path %d before it exists" % (k + 1))
        return mirror(built[k], entry["axis"])
    raise DesignError("a path needs turtle, spiral or mirror_of")


def _grid(points, cell):
    g = {}
    for i, (x, y) in enumerate(points):
        g.setdefault((int(x // cell), int(y // cell)), []).append(i)
    return g


def _seg_cross(p1, p2, p3, p4):
    """Intersection point of segments p1p2 and p3p4, or None."""
    d1x, d1y = p2[0] - p1[0], p2[1] - p1[1]
    d2x, d2y = p4[0] - p3[0], p4[1] - p3[1]
    den = d1x * d2y - d1y * d2x
    if abs(den) < 1e-12:
        return None
    t = ((p3[0] - p1[0]) * d2y - (p3[1] - p1[1]) * d2x) / den
    u = ((p3[0] - p1[0]) * d1y - (p3[1] - p1[1]) * d1x) / den
    if 0 <= t <= 1 and 0 <= u <= 1:
        return (p1[0] + t * d1x, p1[1] + t * d1y)
    return None


def find_crossings(points):
    """Pairs (i, j), i < j, where segment i..i+1 crosses segment j..j+1 of the same path."""
    cell = 8.0
    g = _grid(points, cell)
    found = []
    for i in range(len(points) - 1):
        x, y = points[i]
        cx, cy = int(x // cell), int(y // cell)
        for gx in (cx - 1, cx, cx + 1):
            for gy in (cy - 1, cy, cy + 1):
                for j in g.get((gx, gy), ()):
                    if j <= i + LOCAL_STEPS or j >= len(points) - 1:
                        continue
                    if _seg_cross(points[i], points[i + 1], points[j], points[j + 1]):
                        found.append((i, j))
    # one crossing may show up as neighbouring segment pairs: keep the first of each cluster
    merged = []
    for i, j in sorted(set(found)):
        if merged and abs(merged[-1][0] - i) < LOCAL_STEPS and abs(merged[-1][1] - j) < LOCAL_STEPS:
            continue
        merged.append((i, j))
    return merged


def _near_window(points, centre, other, window, limit):
    """Indices around `centre` that lie within `limit` of points[other +- window]."""
    lo, hi = max(0, other - window), min(len(points), other + window + 1)
    ref = points[lo:hi]

    def close(k):
        x, y = points[k]
        return any((x - a) ** 2 + (y - b) ** 2 < limit * limit for a, b in ref)

    out = []
    k = centre
    while k >= 0 and close(k):
        out.append(k)
        k -= 1
    k = centre + 1
    while k < len(points) and close(k):
        out.append(k)
        k += 1
    return sorted(out)


def _bridge(points, over, under):
    """A bridge over a crossing: covered steps of the lower passage, deck along the upper."""
    steps = _near_window(points, under, over, 90, COVER_DIST)
    deck = _near_window(points, over, under, 90, TRACK_WIDTH / 2 + 22)
    lo, hi = max(0, deck[0] - 4), min(len(points) - 1, deck[-1] + 4)
    return Overlap("bridge", steps, points[lo:hi + 1])


def _mirror_point(p, axis):
    x, y = p
    return (1280.0 - x if "x" in axis else x, 720.0 - y if "y" in axis else y)


def _shifted(entry):
    """A design whose "shift" is moved into its paths and shooters."""
    dx, dy = entry.get("shift", (0, 0))
    if not (dx or dy):
        return entry
    out = {k: v for k, v in entry.items() if k != "shift"}
    def moved(p):
        if "of" in p:
            return dict(p, of=moved(p["of"]))
        if "mirror_of" in p:
            return p        # mirrors a path that is already moved
        return dict(p, shift=[dx, dy])

    out["paths"] = [moved(p) for p in entry["paths"]]
    out["shooters"] = [[x + dx, y + dy] for x, y in entry["shooters"]]
    return out


def resolve(entry, by_name):
    """A design entry with its base design filled in: a variant mirrors and/or reverses the base."""
    if "base" not in entry:
        return _shifted(entry)
    base = _shifted(resolve(by_name[entry["base"]], by_name))
    out = dict(base)
    out.update({k: v for k, v in entry.items() if k not in ("base", "paths")})
    axis = entry.get("mirror", "")
    paths = []
    for k, p in enumerate(base["paths"]):
        q = {"of": p, "mirror": axis, "reverse": entry.get("reverse", False)}
        over = entry.get("paths", [{}] * len(base["paths"]))[k] if "paths" in entry else {}
        for key in ("tunnels", "under"):
            q[key] = over.get(key, p.get(key, [] if key == "tunnels" else "later"))
        paths.append(q)
    out["paths"] = paths
    if "shooters" not in entry:
        out["shooters"] = [_mirror_point(s, axis) for s in base["shooters"]]
    sh = out["shooters"]
    split = int(out.get("split", 0))
    if len(sh) == 2 and ((split == 1 and sh[0][0] > sh[1][0]) or (split == 2 and sh[0][1] > sh[1][1])):
        out["shooters"] = [sh[1], sh[0]]
    return out


def _variant_dense(pentry, raw_built):
    """(the base curve, the curve after this variant's mirror and reversal)."""
    if "of" not in pentry:
        d = _dense_of(pentry, raw_built)
        dx, dy = pentry.get("shift", (0, 0))
        if dx or dy:
            d = [(x + dx, y + dy) for x, y in d]
        return d, d
    raw, pts = _variant_dense(pentry["of"], raw_built)
    if pentry.get("mirror"):
        pts = [_mirror_point(p, pentry["mirror"]) for p in pts]
    if pentry.get("reverse"):
        pts = list(reversed(pts))
    return raw, pts


def build_design(entry):
    name = entry["name"]
    try:
        built_dense = []
        paths = []
        for k, pentry in enumerate(entry["paths"]):
            raw, dense = _variant_dense(pentry, built_dense)
            built_dense.append(raw)
            pts = resample(dense)
            dirs = directions(pts)
            qp, qd = quantize(pts, dirs)
            path = Path("%s_%d" % (name, k + 1), qp, qd)
            under_later = pentry.get("under", "later") == "later"
            for i, j in find_crossings(qp):
                over, under = (i, j) if under_later else (j, i)
                path.overlaps.append(_bridge(qp, over, under))
            for f0, f1 in pentry.get("tunnels", []):
                a, b = int(f0 * len(qp)), int(f1 * len(qp))
                if not 0 <= a < b < len(qp):
                    raise DesignError("tunnel %g..%g outside the path" % (f0, f1))
                path.overlaps.append(Overlap("tunnel", list(range(a, b + 1)), qp[a:b + 1]))
            paths.append(path)
    except DesignError as e:
        raise DesignError("design %s: %s" % (name, e))
    shooters = [tuple(map(float, s)) for s in entry["shooters"]]
    return Design(name, entry.get("title", name), shooters, int(entry.get("split", 0)), paths)
