"""Writers of the two path file formats the chain reads: binary ".dat" and property list ".xml".

Both carry the same quantized values (positions to 0.1, directions to 1e-4), so a
path loads to the same floats from either file.
"""
import struct

NAME_BYTES = 32


def _q(v, scale):
    q = int(round(v * scale))
    if not -32768 <= q <= 32767:
        raise ValueError("value %g does not fit the path file" % v)
    return q


def dat_bytes(path):
    out = bytearray(struct.pack("<h", path.count))
    for (x, y), (dx, dy) in zip(path.points, path.dirs):
        out += struct.pack("<hhhh", _q(x, 10), _q(y, 10), _q(dx, 10000), _q(dy, 10000))
    out += struct.pack("<h", len(path.overlaps))
    for o in path.overlaps:
        name = o.picture.encode("ascii")
        if len(name) >= NAME_BYTES:
            raise ValueError("overlap picture name %r is longer than %d bytes" % (o.picture, NAME_BYTES - 1))
        out += name + b"\0" * (NAME_BYTES - len(name))
        out += struct.pack("<fffh", o.x, o.y, 0.0, len(o.steps))
        out += struct.pack("<%dh" % len(o.steps), *o.steps)
    return bytes(out)


def _num(v, scale, places):
    # the decimal text of the same quantized value the binary file holds
    q = _q(v, scale)
    return "%.*f" % (places, q / float(scale)) if q else "0"


def xml_text(path):
    steps = "".join("(%s,%s,%s,%s)" % (_num(x, 10, 1), _num(y, 10, 1), _num(dx, 10000, 4), _num(dy, 10000, 4))
                    for (x, y), (dx, dy) in zip(path.points, path.dirs))
    laps = "".join("[(%s)(%s,%s)(0)(%d,%d)(%s)]" % (o.picture, _fmt(o.x), _fmt(o.y), o.size[0], o.size[1],
                                                   "".join("%d," % s for s in o.steps))
                   for o in path.overlaps)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n'
            '\t<key>mapdata</key>\n\t<string>%s</string>\n'
            '\t<key>overlaps</key>\n\t<string>%s</string>\n'
            '</dict>\n</plist>\n') % (steps, laps)


def _fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".") if v != int(v) else "%d" % int(v)
