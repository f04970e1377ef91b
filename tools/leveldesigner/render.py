"""SVG pictures drawn from the paths themselves: the track, the gates, bridges, tunnels, the review map.

SVG has y down; the design frame has y up, so every point goes through _sv().
"""
import math

from design import TRACK_WIDTH

W, H = 1280, 720

# Carved stone groove lit from the upper left, soft neutral shadow below right (assets/STYLE.md):
# it reads on every realm's backdrop, so one track picture serves all of them.
PALETTE = {
    "shadow": "#000000",
    "rim_dark": "#6e5236",
    "rim": "#e6cfa2",
    "rim_mid": "#c7a878",
    "channel": "#4b3424",
    "channel_floor": "#5f4331",
    "groove_line": "#f3e3c0",
    "pit": "#150d08",
    "rock": "#8b7d6d",
    "rock_dark": "#564a3f",
    "rock_light": "#b5a692",
    "mouth": "#1b1310",
    "arch": "#cdb793",
    "wood": "#a8743f",
    "wood_dark": "#5a3a1e",
    "rail": "#3b2612",
}


def _sv(p, box=None):
    """A design-frame point as SVG coordinates (of the frame, or of a cropped box)."""
    x, y = p
    if box is None:
        return (x, H - y)
    left, bottom, right, top = box
    return (x - left, top - y)


def _poly(points, box=None, every=2):
    pts = points[::every]
    if pts[-1] is not points[-1]:
        pts = pts + [points[-1]]
    return " ".join("%.1f,%.1f" % _sv(p, box) for p in pts)


def _defs():
    return ('<defs>'
            '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="5"/></filter>'
            '<radialGradient id="rockg" cx="40%" cy="35%" r="70%">'
            '<stop offset="0" stop-color="{rock_light}"/><stop offset="0.55" stop-color="{rock}"/>'
            '<stop offset="1" stop-color="{rock_dark}"/></radialGradient>'
            '<radialGradient id="pitg" cx="50%" cy="50%" r="50%">'
            '<stop offset="0" stop-color="#000000"/><stop offset="0.7" stop-color="{pit}"/>'
            '<stop offset="1" stop-color="{channel}"/></radialGradient>'
            '</defs>').format(**PALETTE)


def _stroke(points, colour, width, box=None, extra=""):
    return ('<polyline points="%s" fill="none" stroke="%s" stroke-width="%.1f" '
            'stroke-linejoin="round" stroke-linecap="round" %s/>' % (_poly(points, box), colour, width, extra))


def _butt(points, colour, width, box=None, extra=""):
    """A stroke that ends square at its first and last point (covers end exactly where they do)."""
    return _stroke(points, colour, width, box, extra).replace('stroke-linecap="round"', 'stroke-linecap="butt"')


def track_svg(design):
    """The whole track of a design on a transparent 1280 x 720 picture."""
    t = TRACK_WIDTH
    paths = [p.points for p in design.paths]
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
             _defs()]
    layers = [
        ('<g transform="translate(3,5)" filter="url(#soft)" opacity="0.45">', PALETTE["shadow"], t + 14, ""),
        ("<g>", PALETTE["rim_dark"], t + 8, ""),
        ("<g>", PALETTE["rim"], t + 3, ""),
        ('<g transform="translate(0,1.5)">', PALETTE["rim_mid"], t - 3, ""),
        ("<g>", PALETTE["channel"], t - 8, ""),
        ('<g transform="translate(0,-2)">', PALETTE["channel_floor"], t - 22, ""),
        ('<g opacity="0.22">', PALETTE["groove_line"], 2.5, 'stroke-dasharray="3 13"'),
    ]
    for opener, colour, width, extra in layers:
        parts.append(opener)
        for pts in paths:
            parts.append(_stroke(pts, colour, width, None, extra))
        parts.append("</g>")
    for path in design.paths:
        x, y = _sv(path.points[-1])
        parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, y, t / 2 + 6, PALETTE["rim_dark"]))
        parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#pitg)"/>' % (x, y, t / 2 + 2))
    parts.append("</svg>")
    return "\n".join(parts)


GATE_HALF = 80  # gate pictures are 160 x 160, centred on the path's first step


def gate_svg(path):
    """A cave mouth in a rock mound over the start of a path; balls roll out of it."""
    (px, py), (dx, dy) = path.points[0], path.dirs[0]
    s = 2 * GATE_HALF
    heading = math.degrees(math.atan2(dy, dx))
    # local frame: +u along the path, centred on the first step; SVG turns clockwise
    g = 'transform="translate(%d,%d) rotate(%.2f)"' % (GATE_HALF, GATE_HALF, -heading)
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (s, s, s, s),
        _defs(),
        '<g %s>' % g,
        '<ellipse cx="-6" cy="4" rx="54" ry="64" fill="%s" opacity="0.45" filter="url(#soft)"/>' % PALETTE["shadow"],
        '<ellipse cx="-10" cy="0" rx="50" ry="62" fill="url(#rockg)"/>',
        '<ellipse cx="-22" cy="-14" rx="22" ry="26" fill="%s" opacity="0.35"/>' % PALETTE["rock_light"],
        '<ellipse cx="-30" cy="24" rx="12" ry="14" fill="%s" opacity="0.5"/>' % PALETTE["rock_dark"],
        '<ellipse cx="26" cy="0" rx="17" ry="35" fill="%s" stroke="%s" stroke-width="6"/>'
        % (PALETTE["mouth"], PALETTE["arch"]),
        '<ellipse cx="22" cy="0" rx="9" ry="27" fill="#000000" opacity="0.6"/>',
        '</g></svg>'])


def overlap_box(o, pad, covered_points):
    """Bounds of the drawn stretch, grown to hold every covered ball whole (the cover test uses them)."""
    xs = [p[0] for p in o.stretch]
    ys = [p[1] for p in o.stretch]
    cx = [p[0] for p in covered_points]
    cy = [p[1] for p in covered_points]
    ball = 26
    return (math.floor(min(min(xs) - pad, min(cx) - ball)), math.floor(min(min(ys) - pad, min(cy) - ball)),
            math.ceil(max(max(xs) + pad, max(cx) + ball)), math.ceil(max(max(ys) + pad, max(cy) + ball)))


def _offset(points, dist):
    out = []
    n = len(points)
    for i in range(n):
        a, b = points[max(0, i - 1)], points[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        d = math.hypot(dx, dy) or 1.0
        out.append((points[i][0] - dy / d * dist, points[i][1] + dx / d * dist))
    return out


def bridge_svg(o):
    """A plank bridge along the upper passage; its groove carries the balls across."""
    box = o.box
    w, h = box[2] - box[0], box[3] - box[1]
    t = TRACK_WIDTH
    pts = o.stretch
    butt = 'stroke-linecap="butt"'
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h),
             _defs(),
             '<g transform="translate(4,6)" filter="url(#soft)" opacity="0.5">%s</g>'
             % _stroke(pts, PALETTE["shadow"], t + 26, box),
             _stroke(pts, PALETTE["wood_dark"], t + 24, box, butt).replace('stroke-linecap="round" ', ""),
             _stroke(pts, PALETTE["wood"], t + 18, box, 'stroke-dasharray="10 2.5"').replace('stroke-linecap="round" ', ""),
             _stroke(pts, PALETTE["rim"], t + 2, box, butt).replace('stroke-linecap="round" ', ""),
             _stroke(pts, PALETTE["channel"], t - 8, box, butt).replace('stroke-linecap="round" ', ""),
             _stroke(pts, PALETTE["channel_floor"], t - 22, box, butt).replace('stroke-linecap="round" ', "")]
    for side in (1, -1):
        rail = _offset(pts, side * (t / 2 + 11))
        parts.append(_stroke(rail, PALETTE["rail"], 5, box))
    parts.append("</svg>")
    return "\n".join(parts)


def tunnel_svg(o):
    """A rock tunnel over a stretch of track, with a dark mouth at each end."""
    box = o.box
    w, h = box[2] - box[0], box[3] - box[1]
    t = TRACK_WIDTH
    pts = o.stretch
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h),
             _defs(),
             '<g transform="translate(4,6)" filter="url(#soft)" opacity="0.5">%s</g>'
             % _butt(pts, PALETTE["shadow"], t + 44, box),
             _butt(pts, PALETTE["rock_dark"], t + 42, box),
             _butt(pts, PALETTE["rock"], t + 32, box),
             '<g transform="translate(-3,-4)" opacity="0.45">%s</g>' % _butt(pts, PALETTE["rock_light"], t - 4, box)]
    # boulders along both flanks, so the cover reads as a hill of rock rather than a pipe
    for k in range(6, len(pts) - 6, 17):
        side = 1 if (k // 17) % 2 == 0 else -1
        (x, y), = _offset([pts[k - 1], pts[k], pts[k + 1]], side * (t / 2 + 8))[1:2]
        sx, sy = _sv((x, y), box)
        size = 9 + (k * 7) % 6
        colour = PALETTE["rock_light"] if (k // 17) % 3 else PALETTE["rock_dark"]
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%d" ry="%d" fill="%s" opacity="0.8"/>'
                     % (sx, sy, size + 3, size, colour))
        parts.append('<ellipse cx="%.1f" cy="%.1f" rx="%d" ry="%d" fill="#ffffff" opacity="0.18"/>'
                     % (sx - 3, sy - 3, size // 2 + 1, size // 2))
    for end, nxt in ((0, 1), (-1, -2)):
        (x, y), (x2, y2) = _sv(pts[end], box), _sv(pts[nxt], box)
        ang = math.degrees(math.atan2(y2 - y, x2 - x))
        parts.append('<g transform="translate(%.1f,%.1f) rotate(%.2f)">'
                     '<ellipse cx="2" cy="0" rx="10" ry="%.1f" fill="%s" stroke="%s" stroke-width="5"/>'
                     '</g>' % (x, y, ang, t / 2 + 4, PALETTE["mouth"], PALETTE["arch"]))
    parts.append("</svg>")
    return "\n".join(parts)


COLOURS = ["#ff9a3c", "#44d1ff"]


def review_svg(designs, shooter_clear, cols=5, scale=0.3, marks=None, faulty=()):
    """All designs on one sheet: paths, starts (green), ends (red), overlaps (yellow), shooters.

    `marks` gives what the checks measure, drawn so that a fault shows: "hud" the band the HUD covers
    in any window shape (left, bottom, right, top), "shooter" the radius the turret sweeps, "gate" a
    function from a path to the mound's ellipse (centre, direction, half-axes), "end" the swirl's
    radius. Designs named in `faulty` get a red title and frame.
    """
    cw, ch = W * scale, H * scale
    pad, label = 12, 22
    rows = (len(designs) + cols - 1) // cols
    tw, th = cols * (cw + pad) + pad, rows * (ch + pad + label) + pad
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (tw, th, tw, th), '<rect width="100%" height="100%" fill="#20242b"/>']
    for k, d in enumerate(designs):
        ox = pad + (k % cols) * (cw + pad)
        oy = pad + (k // cols) * (ch + pad + label)
        bad = d.name in faulty
        out.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="14" fill="%s">%s  %s%s</text>'
                   % (ox, oy + 15, "#ff6a6a" if bad else "#e8e8e8", d.name, d.title, "  (fails a check)" if bad else ""))
        out.append('<g transform="translate(%.1f,%.1f) scale(%g)">' % (ox, oy + label, scale))
        out.append('<rect width="%d" height="%d" fill="#3a4150"/>' % (W, H))
        out.append('<rect x="30" y="65" width="1220" height="625" fill="none" stroke="#55607a" stroke-width="3"/>')
        if bad:
            out.append('<rect width="%d" height="%d" fill="none" stroke="#ff4b4b" stroke-width="10"/>' % (W, H))
        # the HUD bar hanging from the top edge, as low as any window shape puts it
        if marks and "hud" in marks:
            left, bottom, right, top = marks["hud"]
            x0, y0 = _sv((left, top))
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#c8d0e0" fill-opacity="0.55" '
                       'stroke="#ffffff" stroke-width="3"/>' % (x0, y0, right - left, top - bottom))
        else:
            out.append('<rect x="260" y="0" width="760" height="80" fill="#8a93a8" fill-opacity="0.35"/>')
        for i, (sx, sy) in enumerate(d.shooters):
            x, y = _sv((sx, sy))
            out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#ffffff" fill-opacity="0.12" stroke="#ffffff" '
                       'stroke-width="4"/>' % (x, y, shooter_clear))
            if marks and "shooter" in marks:
                # the whole turret as it turns: barrel, grips and both balls
                out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#f7c873" fill-opacity="0.45" stroke="#8a4a22" '
                           'stroke-width="4"/>' % (x, y, marks["shooter"]))
            out.append('<circle cx="%.1f" cy="%.1f" r="26" fill="#ffffff"/>' % (x, y))
            out.append('<text x="%.1f" y="%.1f" font-family="DejaVu Sans" font-size="40" text-anchor="middle" '
                       'fill="#20242b">%d</text>' % (x, y + 14, i + 1))
        for pi, p in enumerate(d.paths):
            out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linejoin="round" '
                       'stroke-opacity="0.85"/>' % (_poly(p.points, None, 4), COLOURS[pi % 2], TRACK_WIDTH * 0.5))
            for o in p.overlaps:
                seg = [p.points[s] for s in o.steps]
                out.append('<polyline points="%s" fill="none" stroke="#ffe14a" stroke-width="%d" '
                           'stroke-linejoin="round"/>' % (_poly(seg, None, 2), TRACK_WIDTH * 0.8))
            x0, y0 = _sv(p.points[0])
            x1, y1 = _sv(p.points[-1])
            if marks and "gate" in marks:
                (cx, cy), (dx, dy), a, b = marks["gate"](p)
                gx, gy = _sv((cx, cy))
                out.append('<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" transform="rotate(%.1f %.1f %.1f)" '
                           'fill="#9a8c7a" fill-opacity="0.6" stroke="#3ddc6a" stroke-width="4"/>'
                           % (gx, gy, a, b, -math.degrees(math.atan2(dy, dx)), gx, gy))
            if marks and "end" in marks:
                out.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#6a3a9a" fill-opacity="0.6" stroke="#ff4b4b" '
                           'stroke-width="4"/>' % (x1, y1, marks["end"]))
            out.append('<circle cx="%.1f" cy="%.1f" r="22" fill="#3ddc6a"/>' % (x0, y0))
            out.append('<circle cx="%.1f" cy="%.1f" r="22" fill="#ff4b4b"/>' % (x1, y1))
        if d.split:
            if d.split == 1:
                out.append('<line x1="640" y1="0" x2="640" y2="720" stroke="#ffffff" stroke-dasharray="12 12" '
                           'stroke-width="3" stroke-opacity="0.5"/>')
            else:
                out.append('<line x1="0" y1="360" x2="1280" y2="360" stroke="#ffffff" stroke-dasharray="12 12" '
                           'stroke-width="3" stroke-opacity="0.5"/>')
        out.append("</g>")
    out.append("</svg>")
    return "\n".join(out), int(tw), int(th)


BALL_TINTS = ["#e84a4a", "#3f8cf0", "#f4c430", "#3cc46a", "#a45ae0", "#f08a2a", "#e8e8f0"]


def preview_svg(design, images, backdrop="#6d8a6a"):
    """One level as a player would see it: backdrop, track, balls every 25 steps, overlaps, gates.

    `images` maps runtime picture names to (data URI, x, y, w, h) in the design frame.
    """
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d" viewBox="0 0 %d %d">' % (W, H, W, H),
           '<rect width="100%%" height="100%%" fill="%s"/>' % backdrop]

    def img(name):
        uri, x, y, w, h = images[name]
        sx, sy = _sv((x - w / 2.0, y + h / 2.0))
        out.append('<image x="%.1f" y="%.1f" width="%d" height="%d" xlink:href="%s"/>' % (sx, sy, w, h, uri))

    img("path/%s_track.png" % design.name)
    # the chain draws its overlaps under every ball they do not cover
    for path in design.paths:
        for o in path.overlaps:
            img(o.picture)
    for pi, path in enumerate(design.paths):
        covered = {}
        for o in path.overlaps:
            for s in o.steps:
                covered.setdefault(s, o)
        for k, s in enumerate(range(path.count - 1, 0, -25)):
            if s in covered:
                continue
            x, y = _sv(path.points[s])
            out.append('<circle cx="%.1f" cy="%.1f" r="24" fill="%s" stroke="#00000055" stroke-width="2"/>'
                       % (x, y, BALL_TINTS[(k // 3 + pi) % 7]))
    for name in images:
        if "_gate" in name:
            img(name)
    for sx, sy in design.shooters:
        x, y = _sv((sx, sy))
        out.append('<circle cx="%.1f" cy="%.1f" r="46" fill="#f6efe0" stroke="#5a3a1e" stroke-width="6"/>' % (x, y))
    out.append("</svg>")
    return "\n".join(out)
