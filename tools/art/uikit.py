"""What the screens' picture generators draw alike: the ink and the font, the warm and the wood
palettes, the seven ball tints, the rounded panel with its drop shadow and its shine, the heart and
the glossy ball. Each generator keeps its own look through the panel's few measures.
"""
import svgkit as k

INK = "#2b1a2e"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'
WARM = ("#fbe2a8", "#e8a050", "#8a4a22")   # light, body, rim of the screens' panels
WOOD = ("#f7c873", "#d98a3a", "#8a4a22")   # light, body, rim of the level's and the shop's wood
HEART = ("#ff9ab0", "#e8305a", "#7a1432")
# The seven ball tints of the profile, colour 1 to 7.
TINTS = ["#33ec1d", "#fb342a", "#fdde0c", "#283cfb", "#ec06ea", "#ffa44b", "#1ad7d9"]


def panel(s, x, y, w, h, r, colours, rim=4, drop=4, shade=0.45, shine=0.38, glow=0.2, shadow=True):
    """A rounded panel lit from above: its body stands `drop` above its shadow, its foot darkens
    toward the rim colour by `shade`, and a shine of `shine` of its height and opacity `glow` lies
    along its top."""
    light, body, dark = colours
    g = s.linear([(0, light, 1), (0.45, body, 1), (1, k.mix(body, dark, shade), 1)])
    if shadow:
        s.add(k.rect(x + 2, y + drop + 2, w - 4, h - drop, rx=r, fill="#000000", fill_opacity=0.3))
    s.add(k.rect(x, y, w, h - drop, rx=r, fill=g, stroke=dark, stroke_width=rim))
    s.add(k.rect(x + rim + 4, y + rim + 3, w - 2 * rim - 8, (h - 2 * rim) * shine, rx=max(2, r - rim - 4),
                 fill="#ffffff", fill_opacity=glow))


def heart_path(cx, cy, r):
    """A heart of half-width about r around (cx, cy), as path data."""
    return ("M{0},{1} C{2},{3} {4},{5} {0},{6} C{7},{5} {8},{3} {0},{1} Z".format(
        k.f(cx), k.f(cy - r * 0.35), k.f(cx - r * 0.2), k.f(cy - r * 1.1), k.f(cx - r * 1.3), k.f(cy - r * 0.4),
        k.f(cy + r), k.f(cx + r * 1.3), k.f(cx + r * 0.2)))


def ball(s, cx, cy, r, colour, outline=True):
    """A glossy ball of a tint with its shadow and highlight, ringed in ink unless outline is off."""
    g = s.radial([(0, k.mix(colour, "#ffffff", 0.45), 1), (0.55, colour, 1), (1, k.mix(colour, "#000000", 0.55), 1)],
                 fx=0.38, fy=0.34)
    s.add(k.circle(cx + r * 0.12, cy + r * 0.16, r, fill="#000000", fill_opacity=0.25))
    if outline:
        s.add(k.circle(cx, cy, r, fill=g, stroke=INK, stroke_width=1.5))
    else:
        s.add(k.circle(cx, cy, r, fill=g))
    s.add(k.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.32, r * 0.2, angle=-35, fill="#ffffff", fill_opacity=0.85))
