"""The trail of the level-select map: one winding road through all 36 map pages, left to right.

The map pictures (assets/art/gen/mappages.py) draw this road and the level designer puts the level
buttons on it, so both read the trail from here. Coordinates are design points of a 1280 x 720 page,
y up (as the game places buttons); `gx` is the x along the whole strip (page p starts at (p-1) * 1280).

The road zigzags between a high and a low turn five times a page; the turns are jittered by a fixed
seed, so every build draws the same road.
"""
import math
import random

PAGES = 36
PAGE_W, PAGE_H = 1280, 720
HEADER = 96          # the header covers the top band of the screen
BUTTON_HALF = 44     # half the level button's size ("sectionbutton1.png" is 88 x 88)
MIN_GAP = 100        # centre to centre: two buttons and a little air between them
EDGE = 62            # buttons keep this far from a page's left and right edges
FIRST_ROOM = 150     # level 1 stands this far from the strip's left edge, clear of it and its marker
END_ROOM = 250       # the last level keeps this far from the strip's right edge: the road's end is there
ROAD_END = PAGES * PAGE_W - END_ROOM + 110  # gx where the road stops, at its end mark
TURNS_PER_PAGE = 6
LOW, HIGH = 128, 540  # the turns' heights before jitter
STEP = 2.0           # sample spacing along the road


def _turns():
    if "turns" in _CACHE:
        return _CACHE["turns"]
    rnd = random.Random(36)
    spacing = PAGE_W / TURNS_PER_PAGE
    pts = [(-spacing / 2, (LOW + HIGH) / 2)]
    for i in range(PAGES * TURNS_PER_PAGE):
        high = i % 2 == 0
        y = (HIGH - rnd.uniform(0, 34)) if high else (LOW + rnd.uniform(0, 40))
        x = spacing / 2 + i * spacing + rnd.uniform(-18, 18)
        pts.append((x, y))
    pts.append((PAGES * PAGE_W + spacing / 2, (LOW + HIGH) / 2))
    _CACHE["turns"] = pts
    return pts


def _catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                        + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2))


_CACHE = {}


def _sample(first, last):
    """The road through turns first..last (indices into the padded turn list), about STEP apart."""
    turns = _turns()
    ext = [turns[0]] + turns + [turns[-1]]
    dense = []
    for i in range(max(1, first), min(len(ext) - 2, last)):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        n = max(8, int(math.dist(p1, p2) / 0.5))
        for j in range(n):
            dense.append(_catmull(p0, p1, p2, p3, j / n))
    dense.append(ext[min(len(ext) - 2, last)])
    out = [dense[0]]
    for p in dense[1:]:
        if math.dist(p, out[-1]) >= STEP:
            out.append(p)
    return out


def road():
    """The whole road as points about STEP apart along it, in strip coordinates (gx, y), y up; it stops
    at ROAD_END, a little past the last level."""
    if "road" not in _CACHE:
        _CACHE["road"] = [p for p in _sample(1, len(_turns()) + 1) if p[0] <= ROAD_END]
    return _CACHE["road"]


def road_end():
    """The road's last point (gx, y), where the end mark stands."""
    return road()[-1]


def button_bounds(page):
    """The x range (page coordinates) the page's buttons keep to."""
    left = FIRST_ROOM if page == 1 else EDGE
    right = PAGE_W - (END_ROOM if page == PAGES else EDGE)
    return left, right


def page_road(page, margin=0.0):
    """The stretch of road over one page (1-based), in page coordinates, x within [margin, W - margin]."""
    key = (page, margin)
    if key not in _CACHE:
        x0 = (page - 1) * PAGE_W
        # only the turns around this page: turn i (padded list) stands near x = (i - 1.5) * spacing
        first = max(1, (page - 1) * TURNS_PER_PAGE - 1)
        pts = _sample(first, page * TURNS_PER_PAGE + 3)
        _CACHE[key] = [(x - x0, y) for x, y in pts if x0 + margin <= x <= x0 + PAGE_W - margin]
    return _CACHE[key]


def _greedy(pts, gap, start=0):
    """Walks the road from pts[start], taking each point at least `gap` from every button taken."""
    out = [pts[start]]
    for p in pts[start + 1:]:
        if all(math.dist(p, q) >= gap for q in out[-6:]):
            out.append(p)
    return out


def page_buttons(page, n):
    """n button centres along the page's stretch of road, in page coordinates (ints): as far apart
    as the road allows, the spare road shared out before the first and after the last."""
    left, right = button_bounds(page)
    pts = [p for p in page_road(page) if left <= p[0] <= right]
    if n <= 0:
        return []
    lo, hi = 0.0, 400.0
    for _ in range(40):
        mid = (lo + hi) / 2
        if len(_greedy(pts, mid)) >= n:
            lo = mid
        else:
            hi = mid
    gap = lo
    # Shift the first button along so that the spare road ends up on both sides alike.
    lo_i, hi_i = 0, len(pts) - 1
    while lo_i < hi_i:
        mid = (lo_i + hi_i + 1) // 2
        if len(_greedy(pts, gap, mid)) >= n:
            lo_i = mid
        else:
            hi_i = mid - 1
    start = lo_i // 2
    while start > 0 and len(_greedy(pts, gap, start)) < n:
        start -= 1
    chosen = _greedy(pts, gap, start)[:n]
    return [(round(x), round(y)) for x, y in chosen]


class TrailError(Exception):
    pass


def check_buttons(buttons):
    """buttons: [(level id, page, x, y), ...]. Raises TrailError naming the first button that
    leaves its page, hides under the header, strays off the road or touches another button."""
    by_page = {}
    for lid, page, x, y in buttons:
        if not 1 <= page <= PAGES:
            raise TrailError("level %d: page %d outside 1..%d" % (lid, page, PAGES))
        if not (BUTTON_HALF <= x <= PAGE_W - BUTTON_HALF and BUTTON_HALF <= y <= PAGE_H - BUTTON_HALF):
            raise TrailError("level %d: button at (%g, %g) leaves page %d" % (lid, x, y, page))
        if y + BUTTON_HALF > PAGE_H - HEADER:
            raise TrailError("level %d: button at (%g, %g) on page %d hides under the header" % (lid, x, y, page))
        near = min(math.dist((x, y), p) for p in page_road(page))
        if near > 6:
            raise TrailError("level %d: button at (%g, %g) on page %d is %.0f off the road" % (lid, x, y, page, near))
        for other, ox, oy in by_page.get(page, []):
            if math.dist((x, y), (ox, oy)) < MIN_GAP:
                raise TrailError("levels %d and %d: buttons on page %d overlap (%.0f apart, need %d)"
                                 % (other, lid, page, math.dist((x, y), (ox, oy)), MIN_GAP))
        by_page.setdefault(page, []).append((lid, x, y))
