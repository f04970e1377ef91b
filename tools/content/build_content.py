"""Checks and writes the layouts, frame animations and particle files of the runtime tree.

  build_content.py layout   SRC.csb  OUT.csb   ROOT
  build_content.py anim     SRC.json OUT       ROOT
  build_content.py particle SRC.json OUT.plist ROOT

Every picture a file names must exist: sprite frames in ROOT/Ui/game.plist, files under ROOT.
A fault stops the build with one line naming the source file and the fault.
"""
import json
import os
import struct
import sys
import xml.etree.ElementTree as ET

NODE_TYPES = {"Node", "Panel", "Button", "ImageView", "Text", "TextAtlas", "LoadingBar", "Slider",
              "ListView", "PageView", "Sprite"}
COMMON_KEYS = {"type", "name", "tag", "position", "anchor", "size", "scale", "rotation", "z", "visible",
               "opacity", "color", "touchEnabled", "children"}
EXTRA_KEYS = {
    "Node": set(),
    "Panel": {"bgColor", "bgOpacity", "clip", "image"},
    "ImageView": {"image"},
    "Sprite": {"image"},
    "Button": {"normal", "pressed", "disabled", "title", "titleColor", "titleSize"},
    "Text": {"text", "fontSize", "outline", "shadow", "hAlign"},
    "TextAtlas": {"text", "charMap", "itemWidth", "itemHeight", "startChar"},
    "LoadingBar": {"image", "percent", "direction"},
    "Slider": {"bar", "progress", "ball", "percent"},
    "ListView": {"direction", "clip", "itemMargin"},
    "PageView": {"clip"},
}
PICTURE_KEYS = {"image", "normal", "pressed", "disabled", "bar", "progress", "ball"}


class Fault(Exception):
    pass


def sheet_frames(root):
    path = os.path.join(root, "Ui", "game.plist")
    try:
        tree = ET.parse(path)
    except (OSError, ET.ParseError) as e:
        raise Fault("cannot read the sheet %s: %s" % (path, e))
    top = tree.getroot().find("dict")
    items = list(top)
    for i, el in enumerate(items):
        if el.tag == "key" and el.text == "frames":
            return {e.text for e in items[i + 1] if e.tag == "key"}
    raise Fault("the sheet %s has no frames" % path)


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise Fault("%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


class Checker:
    def __init__(self, root):
        self.root = root
        self.frames = sheet_frames(root)

    def picture(self, ref, where):
        if not isinstance(ref, dict) or len(ref) != 1 or not ({"file", "frame"} & set(ref)):
            raise Fault("%s: a picture is {\"file\": path} or {\"frame\": name}, not %r" % (where, ref))
        if "frame" in ref:
            if ref["frame"] not in self.frames:
                raise Fault("%s: sprite frame \"%s\" is not in Ui/game.plist" % (where, ref["frame"]))
        elif not os.path.isfile(os.path.join(self.root, ref["file"])):
            raise Fault("%s: picture file \"%s\" is not in the runtime tree" % (where, ref["file"]))

    def number_list(self, node, key, n, where):
        v = node.get(key)
        if v is not None and not (isinstance(v, list) and len(v) == n and all(isinstance(x, (int, float)) for x in v)):
            raise Fault("%s: \"%s\" must be a list of %d numbers" % (where, key, n))

    def node(self, node, where):
        if not isinstance(node, dict):
            raise Fault("%s: a node must be an object" % where)
        t = node.get("type")
        if t not in NODE_TYPES:
            raise Fault("%s: unknown node type %r" % (where, t))
        where = "%s/%s" % (where, node.get("name", "?"))
        unknown = set(node) - COMMON_KEYS - EXTRA_KEYS[t]
        if unknown:
            raise Fault("%s: keys not known to a %s: %s" % (where, t, ", ".join(sorted(unknown))))
        for key in ("position", "anchor", "size"):
            self.number_list(node, key, 2, where)
        self.number_list(node, "color", 3, where)
        op = node.get("opacity", 255)
        if not isinstance(op, int) or not 0 <= op <= 255:
            raise Fault("%s: opacity must be 0-255" % where)
        for key in PICTURE_KEYS & set(node):
            self.picture(node[key], where + "." + key)
        if t == "TextAtlas":
            for key in ("charMap", "itemWidth", "itemHeight", "startChar"):
                if key not in node:
                    raise Fault("%s: a TextAtlas needs \"%s\"" % (where, key))
            path = os.path.join(self.root, node["charMap"])
            if not os.path.isfile(path):
                raise Fault("%s: character map \"%s\" is not in the runtime tree" % (where, node["charMap"]))
            w, h = png_size(path)
            if w % node["itemWidth"] or h != node["itemHeight"]:
                raise Fault("%s: character map %s is %dx%d, not a row of %dx%d cells"
                            % (where, node["charMap"], w, h, node["itemWidth"], node["itemHeight"]))
            if len(node["startChar"]) != 1:
                raise Fault("%s: startChar must be one character" % where)
            cells = w // node["itemWidth"]
            for ch in node.get("text", ""):
                if not 0 <= ord(ch) - ord(node["startChar"]) < cells:
                    raise Fault("%s: text %r has a character outside the map" % (where, node["text"]))
        children = node.get("children", [])
        if not isinstance(children, list):
            raise Fault("%s: children must be a list" % where)
        for c in children:
            self.node(c, where)


def load_json(src):
    try:
        with open(src, encoding="utf-8") as fh:
            return json.load(fh)
    except (OSError, ValueError) as e:
        raise Fault("not valid JSON: %s" % e)


def write(out, text):
    os.makedirs(os.path.dirname(out), exist_ok=True)
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, out)


def layout(src, out, root):
    doc = load_json(src)
    if doc.get("format") != "orbela-layout" or doc.get("version") != 1 or "root" not in doc:
        raise Fault("not an orbela-layout version 1 document")
    Checker(root).node(doc["root"], "root")
    write(out, json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


def expand_frames(movement, parts, where):
    """A movement lists its frames, or gives {"part", "pattern", "count", "from", "reverse", "display"}
    ("display": keys such as "y" shared by every frame)."""
    frames = movement.get("frames")
    if isinstance(frames, dict):
        setup = frames
        part = setup.get("part", parts[0])
        start = setup.get("from", 0)
        names = [setup["pattern"] % i for i in range(start, start + setup["count"])]
        if setup.get("reverse"):
            names.reverse()
        extra = setup.get("display", {})
        frames = [{part: dict({"frame": n}, **extra)} for n in names]
    if not isinstance(frames, list) or not frames:
        raise Fault("%s: a movement needs frames" % where)
    return frames


def anim(src, out, root):
    doc = load_json(src)
    if doc.get("format") != "orbela-anim" or doc.get("version") != 1:
        raise Fault("not an orbela-anim version 1 document")
    checker = Checker(root)
    animations = doc.get("animations")
    if not isinstance(animations, list) or not animations:
        raise Fault("no animations")
    for a in animations:
        name = a.get("name")
        parts = [p.get("name") for p in a.get("parts", [])]
        if not name or not parts:
            raise Fault("an animation needs a name and parts")
        for m in a.get("movements", []):
            where = "%s/%s" % (name, m.get("name"))
            if not m.get("name"):
                raise Fault("%s: a movement needs a name" % name)
            m["frames"] = expand_frames(m, parts, where)
            if not isinstance(m.get("frameDuration", 1), (int, float)) or m.get("frameDuration", 1) <= 0:
                raise Fault("%s: frameDuration must be a positive number of ticks" % where)
            for i, fr in enumerate(m["frames"]):
                for part, display in fr.items():
                    if part not in parts:
                        raise Fault("%s frame %d: no part named %s" % (where, i, part))
                    checker.picture({k: v for k, v in display.items() if k in ("frame", "file")},
                                    "%s frame %d" % (where, i))
        if not a.get("movements"):
            raise Fault("%s: no movements" % name)
    write(out, json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


PARTICLE_INTS = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"}
PARTICLE_REQUIRED = {"maxParticles", "duration", "emitterType", "particleLifespan", "angle", "speed",
                     "startParticleSize", "finishParticleSize", "textureFileName"}


def particle(src, out, root):
    doc = load_json(src)
    missing = PARTICLE_REQUIRED - set(doc)
    if missing:
        raise Fault("missing keys: %s" % ", ".join(sorted(missing)))
    tex = doc["textureFileName"]
    here = os.path.join(os.path.dirname(out), tex)
    if not os.path.isfile(here) and not os.path.isfile(os.path.join(root, tex)):
        raise Fault("texture \"%s\" is in neither particles/ nor the runtime tree" % tex)
    if doc["maxParticles"] <= 0 or doc["particleLifespan"] <= 0:
        raise Fault("maxParticles and particleLifespan must be positive")
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key in sorted(doc):
        v = doc[key]
        lines.append("  <key>%s</key>" % key)
        if isinstance(v, str):
            lines.append("  <string>%s</string>" % v)
        elif key in PARTICLE_INTS:
            lines.append("  <integer>%d</integer>" % v)
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            lines.append("  <real>%s</real>" % repr(float(v)))
        else:
            raise Fault("key %s: a particle value is a number or a string" % key)
    lines += ["</dict>", "</plist>", ""]
    write(out, "\n".join(lines))


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("layout", "anim", "particle"):
        sys.exit(__doc__)
    kind, src, out, root = sys.argv[1:]
    try:
        {"layout": layout, "anim": anim, "particle": particle}[kind](src, out, root)
    except Fault as e:
        sys.exit("%s: %s" % (src, e))
    except (KeyError, TypeError) as e:
        sys.exit("%s: malformed %s (%s)" % (src, kind, e))


main()
