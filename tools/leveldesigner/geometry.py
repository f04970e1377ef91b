"""Curves for level paths: turtle programs of lines and arcs, spirals, resampling.

Coordinates are design points of the 1280 x 720 frame, y up, angles in degrees
counter-clockwise from +x. A curve is built densely and then resampled to exact
2-unit steps, so every path has the spacing the chain counts in.
"""
import math

STEP = 2.0          # units between two path samples
DENSE = 0.25        # spacing of the dense curve before resampling


class DesignError(Exception):
    """A design that cannot be built or does not hold the rules; the text names it."""


def _arc_points(x, y, heading, radius, degrees):
    """Points of an arc from (x, y) with the given heading; positive degrees turn left."""
    sign = 1.0 if degrees >= 0 else -1.0
    h = math.radians(heading)
    # centre of the turn lies to the left for a left turn, to the right otherwise
    cx = x - sign * radius * math.sin(h)
    cy = y + sign * radius * math.cos(h)
    start = math.atan2(y - cy, x - cx)
    sweep = math.radians(degrees)
    length = abs(sweep) * radius
    n = max(1, int(math.ceil(length / DENSE)))
    pts = []
    for k in range(1, n + 1):
        a = start + sweep * k / n
        pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts, heading + degrees


def turtle(start, heading, segments):
    """Builds a dense polyline from a turtle program.

    Segments: ["L", length] goes straight; ["A", radius, degrees] turns along an
    arc (positive degrees to the left).
    """
    x, y = float(start[0]), float(start[1])
    pts = [(x, y)]
    for seg in segments:
        kind = seg[0]
        if kind == "L":
            length = float(seg[1])
            if length <= 0:
                raise DesignError("line of length %g" % length)
            n = max(1, int(math.ceil(length / DENSE)))
            h = math.radians(heading)
            for k in range(1, n + 1):
                pts.append((x + math.cos(h) * length * k / n, y + math.sin(h) * length * k / n))
        elif kind == "A":
            radius, degrees = float(seg[1]), float(seg[2])
            if radius <= 0 or degrees == 0:
                raise DesignError("arc %r" % (seg,))
            arc, heading = _arc_points(x, y, heading, radius, degrees)
            pts.extend(arc)
        else:
            raise DesignError("unknown turtle segment %r" % (seg,))
        x, y = pts[-1]
    return pts


def spiral(center, outer, inner, turns, start_deg, clockwise, lead=0.0):
    """An elliptical spiral from the outer radii to the inner radii.

    The radii shrink evenly with the angle, so neighbouring laps stay the same
    distance apart. `lead` adds a straight run into the first point along the
    spiral's starting direction.
    """
    cx, cy = center
    total = math.radians(360.0 * turns)
    a0 = math.radians(start_deg)
    sign = -1.0 if clockwise else 1.0

    def at(t):
        rx = outer[0] + (inner[0] - outer[0]) * t
        ry = outer[1] + (inner[1] - outer[1]) * t
        a = a0 + sign * total * t
        return (cx + rx * math.cos(a), cy + ry * math.sin(a))

    # fine parameter steps; the resampler evens them out
    approx = (outer[0] + outer[1] + inner[0] + inner[1]) / 2.0 * total
    n = max(100, int(approx / (DENSE * 0.5)))
    pts = [at(k / n) for k in range(n + 1)]
    if lead > 0:
        (x0, y0), (x1, y1) = pts[0], pts[1]
        d = math.hypot(x1 - x0, y1 - y0)
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        m = int(math.ceil(lead / DENSE))
        head = [(x0 - ux * lead * (m - k) / m, y0 - uy * lead * (m - k) / m) for k in range(m)]
        pts = head + pts
    return pts


def resample(dense, step=STEP):
    """Points every `step` units of arc length along a polyline, first point kept."""
    out = [dense[0]]
    carry = 0.0     # arc length covered since the last emitted point
    for (x0, y0), (x1, y1) in zip(dense, dense[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        if seg == 0:
            continue
        pos = step - carry
        while pos <= seg + 1e-9:
            t = pos / seg
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
            pos += step
        carry = seg - (pos - step)
    return out


def directions(points):
    """Unit tangent at every sample (central differences, one-sided at the ends)."""
    n = len(points)
    dirs = []
    for i in range(n):
        a = points[max(0, i - 1)]
        b = points[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy)
        dirs.append((dx / d, dy / d) if d > 0 else (1.0, 0.0))
    return dirs


def mirror(points, axis):
    """Mirror a polyline in the design frame: "x" flips left-right, "y" top-bottom."""
    if axis == "x":
        return [(1280.0 - x, y) for x, y in points]
    if axis == "y":
        return [(x, 720.0 - y) for x, y in points]
    if axis == "xy":
        return [(1280.0 - x, 720.0 - y) for x, y in points]
    raise DesignError("unknown mirror axis %r" % axis)


def quantize(points, dirs):
    """Round to what the binary path file stores: 0.1 for positions, 1e-4 for directions."""
    qp = [(round(x * 10) / 10.0, round(y * 10) / 10.0) for x, y in points]
    qd = [(round(dx * 10000) / 10000.0, round(dy * 10000) / 10000.0) for dx, dy in dirs]
    return qp, qd
