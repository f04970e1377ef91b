"""Build-time checks of a design. Every fault names the design, the path and the place."""
import math

from design import LOCAL_STEPS, MIN_SEP
import screen

BOUNDS = (30.0, 30.0, 1250.0, 655.0)   # left, bottom, right, top
# the level's score bar hangs from the top edge over x 260..1020, 80 high: balls stay below it
HUD = (240.0, 1040.0, 605.0)            # from x, to x, highest step
MIN_RADIUS = 55.0       # a chain of 50-unit balls still follows a curve this tight
SHOOTER_CLEAR = 100.0   # no track this close to a shooter
MIN_STEPS, MAX_STEPS = 500, 6000
END_FREE = 30           # steps at each end that no overlap may cover (gate, end marker)
RADIUS_WINDOW = 8       # steps on each side used to measure the turn radius
GATE_CLEAR = 65.0       # the gate's rock mound (radius about 62) must not bury other track
GATE_BACK = 10.0        # the mound sits this far behind the path's first step
# What is drawn, as the checks against the window and the HUD see it (design points).
BALL_R = 25.0           # a chain ball
GATE_ALONG, GATE_ACROSS = 52.0, 64.0   # the gate's rock mound: half-axes of its ellipse (with shadow)
END_R = 48.0            # the end swirl "entrance1.png", 96 across, on the last step
SHOOTER_REACH = 82.0    # the turret turns all the way round: barrel, grips and both balls
SHOOTER_BODY = (-60.0, -56.0, 60.0, 80.0)   # the turret at rest, muzzle up: left, bottom, right, top


def _check_path(design, path, errors):
    tag = "design %s path %s" % (design.name, path.stem)
    pts, dirs = path.points, path.dirs
    n = len(pts)
    if not MIN_STEPS <= n <= MAX_STEPS:
        errors.append("%s: %d steps, outside %d..%d" % (tag, n, MIN_STEPS, MAX_STEPS))
        if n < 3:
            return
    left, bottom, right, top = BOUNDS
    for i, (x, y) in enumerate(pts):
        if not (left <= x <= right and bottom <= y <= top):
            errors.append("%s: step %d at (%.1f, %.1f) is off the play field" % (tag, i, x, y))
            break
    for i, (x, y) in enumerate(pts):
        if HUD[0] <= x <= HUD[1] and y > HUD[2]:
            errors.append("%s: step %d at (%.1f, %.1f) runs under the score bar" % (tag, i, x, y))
            break
    for i in range(n - 1):
        d = math.dist(pts[i], pts[i + 1])
        if not 1.85 <= d <= 2.15:
            errors.append("%s: steps %d and %d are %.2f apart, not about 2" % (tag, i, i + 1, d))
            break
    for i, (dx, dy) in enumerate(dirs):
        length = math.hypot(dx, dy)
        if abs(length - 1.0) > 5e-4:
            errors.append("%s: direction of step %d has length %.5f" % (tag, i, length))
            break
        a, b = pts[max(0, i - 1)], pts[min(n - 1, i + 1)]
        cx, cy = b[0] - a[0], b[1] - a[1]
        c = math.hypot(cx, cy)
        if c > 0 and (dx * cx + dy * cy) / c < math.cos(math.radians(10)):
            errors.append("%s: direction of step %d does not follow the path" % (tag, i))
            break
    w = RADIUS_WINDOW
    for i in range(w, n - w):
        (ax, ay), (bx, by) = dirs[i - w], dirs[i + w]
        turn = math.acos(max(-1.0, min(1.0, ax * bx + ay * by)))
        if turn > 1e-6:
            radius = (2 * w * 2.0) / turn
            if radius < MIN_RADIUS * 0.97:
                errors.append("%s: turn of radius %.0f at step %d (%.0f, %.0f), tighter than %.0f"
                              % (tag, radius, i, pts[i][0], pts[i][1], MIN_RADIUS))
                break
    for s, (sx, sy) in enumerate(design.shooters):
        for i, (x, y) in enumerate(pts):
            if math.hypot(x - sx, y - sy) < SHOOTER_CLEAR:
                errors.append("%s: step %d at (%.0f, %.0f) is within %.0f of shooter %d"
                              % (tag, i, x, y, SHOOTER_CLEAR, s + 1))
                break
    for k, o in enumerate(path.overlaps):
        if not o.steps:
            errors.append("%s: overlap %d covers no step" % (tag, k + 1))
        elif o.steps[0] < END_FREE or o.steps[-1] >= n - END_FREE:
            errors.append("%s: overlap %d (%s) covers the start or the end of the path"
                          % (tag, k + 1, o.kind))
    covered = path.under_bridges()
    bad = _close_pairs(pts, pts, True, covered)
    if bad:
        i, j, d = bad
        errors.append("%s: steps %d and %d are %.1f apart at (%.0f, %.0f), closer than %.0f and not under a bridge"
                      % (tag, i, j, d, pts[i][0], pts[i][1], MIN_SEP))


def _close_pairs(a, b, same, covered):
    """First pair of samples closer than MIN_SEP (away from each other along the path)."""
    cell = MIN_SEP
    grid = {}
    for j, (x, y) in enumerate(b):
        grid.setdefault((int(x // cell), int(y // cell)), []).append(j)
    for i, (x, y) in enumerate(a):
        if same and i in covered:
            continue
        cx, cy = int(x // cell), int(y // cell)
        for gx in (cx - 1, cx, cx + 1):
            for gy in (cy - 1, cy, cy + 1):
                for j in grid.get((gx, gy), ()):
                    if same and (abs(i - j) <= LOCAL_STEPS or j in covered):
                        continue
                    d = math.hypot(x - b[j][0], y - b[j][1])
                    if d < MIN_SEP:
                        return (i, j, d)
    return None


def _check_gates(design, errors):
    """The gate over each start stands clear of the other stretches of track and of the shooters."""
    for k, path in enumerate(design.paths):
        (x, y), (dx, dy) = path.points[0], path.dirs[0]
        cx, cy = x - GATE_BACK * dx, y - GATE_BACK * dy
        for j, other in enumerate(design.paths):
            skip = LOCAL_STEPS + 14 if j == k else 0     # the gate's own stretch runs out of it
            for i in range(skip, other.count):
                ox, oy = other.points[i]
                if math.hypot(ox - cx, oy - cy) < GATE_CLEAR:
                    errors.append("design %s: the gate of path %s buries step %d of path %s"
                                  % (design.name, path.stem, i, other.stem))
                    break
        for s, (sx, sy) in enumerate(design.shooters):
            if math.hypot(sx - cx, sy - cy) < GATE_CLEAR + 40:
                errors.append("design %s: the gate of path %s stands on shooter %d" % (design.name, path.stem, s + 1))


def _gate_frame(path):
    """Centre and unit direction of a path's gate mound."""
    (x, y), (dx, dy) = path.points[0], path.dirs[0]
    return (x - GATE_BACK * dx, y - GATE_BACK * dy), (dx, dy)


def _gate_box(path):
    """Bounding rectangle of the gate mound."""
    (cx, cy), (dx, dy) = _gate_frame(path)
    hx = math.hypot(GATE_ALONG * dx, GATE_ACROSS * dy)
    hy = math.hypot(GATE_ALONG * dy, GATE_ACROSS * dx)
    return (cx - hx, cy - hy, cx + hx, cy + hy)


def _inside(box, rect):
    return rect[0] <= box[0] and box[2] <= rect[2] and rect[1] <= box[1] and box[3] <= rect[3]


def _apart(box, rect):
    return box[2] <= rect[0] or rect[2] <= box[0] or box[3] <= rect[1] or rect[3] <= box[1]


def _on_gate(path, point, grow):
    """Whether a disc of radius grow at point touches the gate mound."""
    (cx, cy), (dx, dy) = _gate_frame(path)
    u = (point[0] - cx) * dx + (point[1] - cy) * dy
    v = -(point[0] - cx) * dy + (point[1] - cy) * dx
    return (u / (GATE_ALONG + grow)) ** 2 + (v / (GATE_ACROSS + grow)) ** 2 < 1.0


def _check_screens(design, errors):
    """Every window shape of the launch rule shows the whole design, and the HUD covers none of it."""
    for shape, visible, hud in screen.views():
        where = "design %s at %s" % (design.name, shape)
        for s, (x, y) in enumerate(design.shooters):
            body = (x + SHOOTER_BODY[0], y + SHOOTER_BODY[1], x + SHOOTER_BODY[2], y + SHOOTER_BODY[3])
            if not _inside(body, visible):
                errors.append("%s: shooter %d at (%.0f, %.0f) is cut by the window's edge" % (where, s + 1, x, y))
            if not screen.disc_clear_of(x, y, SHOOTER_REACH, hud):
                errors.append("%s: shooter %d at (%.0f, %.0f) turns under the HUD" % (where, s + 1, x, y))
        for path in design.paths:
            for i, (x, y) in enumerate(path.points):
                if not screen.disc_inside(x, y, BALL_R, visible):
                    errors.append("%s: path %s step %d at (%.0f, %.0f) is cut by the window's edge"
                                  % (where, path.stem, i, x, y))
                    break
            for i, (x, y) in enumerate(path.points):
                if not screen.disc_clear_of(x, y, BALL_R, hud):
                    errors.append("%s: path %s step %d at (%.0f, %.0f) runs under the HUD" % (where, path.stem, i, x, y))
                    break
            gate = _gate_box(path)
            if not _inside(gate, visible):
                errors.append("%s: the gate of path %s is cut by the window's edge" % (where, path.stem))
            if not _apart(gate, hud):
                errors.append("%s: the gate of path %s is under the HUD" % (where, path.stem))
            ex, ey = path.points[-1]
            if not screen.disc_inside(ex, ey, END_R, visible):
                errors.append("%s: the end swirl of path %s is cut by the window's edge" % (where, path.stem))
            if not screen.disc_clear_of(ex, ey, END_R, hud):
                errors.append("%s: the end swirl of path %s is under the HUD" % (where, path.stem))


def _check_markers(design, errors):
    """Gates and end swirls stand apart, and none covers a ball on another stretch of track."""
    paths = design.paths
    own = LOCAL_STEPS + 14     # the stretch that runs out of a gate or into a swirl is its own
    for k, path in enumerate(paths):
        for j, other in enumerate(paths):
            for i, p in enumerate(other.points):
                if j == k and i < own:
                    continue
                if _on_gate(path, p, BALL_R):
                    errors.append("design %s: the gate of path %s covers step %d of path %s at (%.0f, %.0f)"
                                  % (design.name, path.stem, i, other.stem, p[0], p[1]))
                    break
            end = path.points[-1]
            for i, p in enumerate(other.points):
                if j == k and i >= other.count - own:
                    continue
                if math.dist(end, p) < END_R + BALL_R:
                    errors.append("design %s: the end swirl of path %s covers step %d of path %s at (%.0f, %.0f)"
                                  % (design.name, path.stem, i, other.stem, p[0], p[1]))
                    break
            if j <= k:
                continue
            if _on_gate(path, other.points[-1], END_R) or _on_gate(other, path.points[-1], END_R):
                errors.append("design %s: a gate and an end swirl of paths %s and %s stand on each other"
                              % (design.name, path.stem, other.stem))
            if math.dist(path.points[-1], other.points[-1]) < 2 * END_R:
                errors.append("design %s: the end swirls of paths %s and %s stand on each other"
                              % (design.name, path.stem, other.stem))
            (ca, _), (cb, _) = _gate_frame(path), _gate_frame(other)
            if math.dist(ca, cb) < 2 * GATE_ACROSS:
                errors.append("design %s: the gates of paths %s and %s stand on each other"
                              % (design.name, path.stem, other.stem))
        if _on_gate(path, path.points[-1], END_R):
            errors.append("design %s: the gate and the end swirl of path %s stand on each other" % (design.name, path.stem))


def review_marks():
    """What the review map draws of these checks."""
    bands = [hud for _, _, hud in screen.views()]
    hud = (min(b[0] for b in bands), min(b[1] for b in bands if b[1] < screen.H),
           max(b[2] for b in bands), screen.H)
    return {"hud": hud, "shooter": SHOOTER_REACH, "end": END_R,
            "gate": lambda path: _gate_frame(path) + (GATE_ALONG, GATE_ACROSS)}


def validate(design):
    """All faults of a design as a list of messages; empty when it is sound."""
    errors = []
    if len(design.shooters) not in (1, 2):
        errors.append("design %s: %d shooters, needs 1 or 2" % (design.name, len(design.shooters)))
    if not 1 <= len(design.paths) <= 2:
        errors.append("design %s: %d paths, needs 1 or 2" % (design.name, len(design.paths)))
    if len(design.shooters) == 2:
        (x1, y1), (x2, y2) = design.shooters
        # the second shooter answers touches on the right half (split 1) or the upper half (split 2)
        if design.split == 1 and not (x1 < 640 < x2):
            errors.append("design %s: split by x needs shooter 1 left and shooter 2 right of x 640" % design.name)
        elif design.split == 2 and not (y1 < 360 < y2):
            errors.append("design %s: split by y needs shooter 1 below and shooter 2 above y 360" % design.name)
        elif design.split not in (1, 2):
            errors.append("design %s: two shooters need split 1 or 2" % design.name)
        if math.hypot(x1 - x2, y1 - y2) < 2 * SHOOTER_CLEAR:
            errors.append("design %s: the two shooters stand too close" % design.name)
    for s, (x, y) in enumerate(design.shooters):
        left, bottom, right, top = BOUNDS
        if not (left + 40 <= x <= right - 40 and bottom + 40 <= y <= top - 40):
            errors.append("design %s: shooter %d at (%.0f, %.0f) is off the play field" % (design.name, s + 1, x, y))
    for path in design.paths:
        _check_path(design, path, errors)
    _check_gates(design, errors)
    _check_screens(design, errors)
    _check_markers(design, errors)
    for a in range(len(design.paths)):
        for b in range(a + 1, len(design.paths)):
            pa, pb = design.paths[a], design.paths[b]
            bad = _close_pairs(pa.points, pb.points, False, set())
            if bad:
                i, j, d = bad
                errors.append("design %s: path %s step %d and path %s step %d are %.1f apart, closer than %.0f"
                              % (design.name, pa.stem, i, pb.stem, j, d, MIN_SEP))
    return errors
