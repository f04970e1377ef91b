"""What of the 1280 x 720 design frame a player sees, for each window shape the launch rule gives,
and where the level's HUD bar hangs over it. The level layer centres the frame in the window; the
HUD hangs from the window's top edge, centred.

The launch rule: windows wider than 1.8 : 1 keep 720 points of height, others 1280 of width.
"""

W, H = 1280.0, 720.0
HUD_W, HUD_H = 760.0, 80.0          # the bar "panel2" of the level layout

# (name, window width, window height) in pixels; the rule only looks at the shape.
SHAPES = [
    ("16:9", 1280, 720),
    ("4:3", 1024, 768),
    ("2:1", 1440, 720),
    ("default window", 987, 480),
    ("1.8:1, the widest laid out by width", 1296, 720),
]


def window_points(w, h):
    """The window in design points under the launch rule."""
    if w / h > 1.8:
        return (w * 720.0 / h, 720.0)
    return (1280.0, h * 1280.0 / w)


def view(w, h):
    """(visible, hud) as (left, bottom, right, top) rectangles of the design frame."""
    ww, wh = window_points(w, h)
    ox, oy = (ww - W) / 2.0, (wh - H) / 2.0
    visible = (-ox, -oy, W + ox, H + oy)
    hud = (W / 2 - HUD_W / 2, H + oy - HUD_H, W / 2 + HUD_W / 2, H + oy)
    return visible, hud


def views():
    return [(name,) + view(w, h) for name, w, h in SHAPES]


def disc_inside(x, y, r, rect):
    left, bottom, right, top = rect
    return left <= x - r and x + r <= right and bottom <= y - r and y + r <= top


def disc_clear_of(x, y, r, rect):
    """True when the disc and the rectangle do not overlap."""
    left, bottom, right, top = rect
    nx, ny = min(max(x, left), right), min(max(y, bottom), top)
    return (x - nx) ** 2 + (y - ny) ** 2 >= r * r
