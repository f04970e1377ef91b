#!/usr/bin/env python3
"""Level designer: builds every path design, checks it, and writes what the game loads.

  leveldesigner.py --levels assets/levels --csv assets/csv --out RUNTIME --work DIR [--review PNG]

Writes into RUNTIME: path/<design>_<k>.dat and .xml, the overlap pictures
path/<design>_<k>_lap<n>.png, the track path/<design>_track.png, the gates
path/<design>_gate<k>.png, the overlay layout Ui/overlay_<design>.csb and the
four tables csv/*.csv. A design or table that breaks a rule fails the run with
a message naming it. Files are rewritten only when their content changes, and
SVGs are rasterised only when they change, so a rebuild is quick.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from design import build_design, resolve  # noqa: E402
from geometry import DesignError  # noqa: E402
import pathfiles  # noqa: E402
import render  # noqa: E402
import maptrail  # noqa: E402
import tables  # noqa: E402
from validate import SHOOTER_CLEAR, review_marks, validate  # noqa: E402


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


class Rasteriser:
    """Queues SVG -> PNG jobs; skips those whose SVG and PNG are unchanged since last time."""

    def __init__(self, work):
        self.work = work
        self.jobs = []

    def add(self, svg, png, width, height):
        key = hashlib.sha1(svg.encode("utf-8")).hexdigest()[:16]
        svg_path = os.path.join(self.work, "svg", os.path.basename(png)[:-4] + ".svg")
        stamp = svg_path + ".done"
        write_if_changed(svg_path, svg)
        try:
            with open(stamp) as f:
                if f.read() == key and os.path.exists(png):
                    return
        except FileNotFoundError:
            pass
        self.jobs.append((svg_path, png, width, height, stamp, key))

    def run(self):
        def one(job):
            svg_path, png, w, h, stamp, key = job
            os.makedirs(os.path.dirname(png), exist_ok=True)
            r = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", png, svg_path],
                               capture_output=True, text=True)
            if r.returncode != 0:
                return "rsvg-convert failed on %s: %s" % (svg_path, r.stderr.strip())
            with open(stamp, "w") as f:
                f.write(key)
            return None

        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            errors = [e for e in pool.map(one, self.jobs) if e]
        if errors:
            raise DesignError("\n".join(errors))
        return len(self.jobs)


def faulty_designs(errors):
    """The names of the designs the messages speak of."""
    return {e.split()[1].rstrip(":") for e in errors if e.startswith("design ")}


def load_designs(levels_dir):
    with open(os.path.join(levels_dir, "designs.json"), encoding="utf-8") as f:
        entries = json.load(f)["designs"]
    designs, errors, by_name = [], [], {}
    for entry in entries:
        if entry["name"] in by_name:
            errors.append("design %s: name used twice" % entry["name"])
            continue
        by_name[entry["name"]] = entry
        try:
            if "base" in entry and entry["base"] not in by_name:
                raise DesignError("design %s: base %s is not defined before it" % (entry["name"], entry["base"]))
            d = build_design(resolve(entry, by_name))
        except DesignError as e:
            errors.append(str(e))
            continue
        errors += validate(d)
        designs.append(d)
    return designs, errors


def layout_of(design, gates):
    children = [{"type": "ImageView", "name": "track", "image": {"file": "path/%s_track.png" % design.name},
                 "position": [640, 360], "z": 0}]
    # a panel, so the level layer finds it whether it looks among children or widgets
    children.append({"type": "Panel", "name": "entrance", "size": [1280, 720], "touchEnabled": False, "children": [
        {"type": "ImageView", "name": "gate%d" % (k + 1), "image": {"file": name}, "position": [x, y]}
        for k, (name, x, y) in enumerate(gates)]})
    doc = {"format": "orbela-layout", "version": 1,
           "root": {"type": "Panel", "name": "overlay_%s" % design.name, "size": [1280, 720],
                    "anchor": [0, 0], "touchEnabled": False, "children": children}}
    return json.dumps(doc, indent=1, sort_keys=True) + "\n"


def write_design(design, out, raster):
    half = render.GATE_HALF
    gates = []
    for path in design.paths:
        for k, o in enumerate(path.overlaps):
            o.picture = "path/%s_lap%d.png" % (path.stem, k + 1)
            o.box = render.overlap_box(o, 64 if o.kind == "tunnel" else 56, [path.points[s] for s in o.steps])
            left, bottom, right, top = o.box
            o.size = (right - left, top - bottom)
            o.x, o.y = (left + right) / 2.0, (bottom + top) / 2.0
            svg = render.bridge_svg(o) if o.kind == "bridge" else render.tunnel_svg(o)
            raster.add(svg, os.path.join(out, o.picture), o.size[0], o.size[1])
        write_if_changed(os.path.join(out, "path", path.stem + ".dat"), pathfiles.dat_bytes(path))
        write_if_changed(os.path.join(out, "path", path.stem + ".xml"), pathfiles.xml_text(path))
        gate = "path/%s_gate%d.png" % (design.name, len(gates) + 1)
        raster.add(render.gate_svg(path), os.path.join(out, gate), 2 * half, 2 * half)
        gates.append((gate, round(path.points[0][0]), round(path.points[0][1])))
    raster.add(render.track_svg(design), os.path.join(out, "path", design.name + "_track.png"), 1280, 720)
    write_if_changed(os.path.join(out, "Ui", "overlay_%s.csb" % design.name), layout_of(design, gates))


def build_tables(designs, levels_dir, csv_dir, out):
    with open(os.path.join(levels_dir, "campaign.json"), encoding="utf-8") as f:
        campaign = json.load(f)
    levels = tables.plan_levels(designs, campaign)
    try:
        maptrail.check_buttons([(lv["id"], lv["page"]) + tuple(lv["buttonPos"]) for lv in levels])
    except maptrail.TrailError as e:
        raise tables.TableError("csv/section.csv: %s" % e)
    section = tables.section_csv(levels)
    steps = {}
    for d in designs:
        for p in d.paths:
            steps["path/%s.dat" % p.stem] = steps["path/%s.xml" % p.stem] = p.count
    tables.check_section(section, lambda name: os.path.exists(os.path.join(out, name)) or name in steps,
                         lambda name: steps[name])
    src = {}
    for name in ("level", "achievement", "language"):
        with open(os.path.join(csv_dir, name + ".csv"), encoding="utf-8", newline="") as f:
            src[name] = f.read()
    tables.check_level(src["level"])
    texts = tables.check_language(src["language"])
    _, descs = tables.check_achievement(src["achievement"], texts)
    tables.check_descriptions(texts, descs)
    write_if_changed(os.path.join(out, "csv", "section.csv"), section)
    for name, text in src.items():
        write_if_changed(os.path.join(out, "csv", name + ".csv"), text)
    return levels


def write_previews(designs, out, folder, work):
    import base64
    import struct
    raster = Rasteriser(work)
    for d in designs:
        names = ["path/%s_track.png" % d.name] + ["path/%s_gate%d.png" % (d.name, k + 1) for k in range(len(d.paths))]
        places = {names[0]: (640, 360)}
        for k, p in enumerate(d.paths):
            places[names[k + 1]] = p.points[0]
            for o in p.overlaps:
                names.append(o.picture)
                places[o.picture] = (o.x, o.y)
        images = {}
        for name in names:
            with open(os.path.join(out, name), "rb") as f:
                data = f.read()
            w, h = struct.unpack(">II", data[16:24])
            uri = "data:image/png;base64," + base64.b64encode(data).decode("ascii")
            images[name] = (uri, places[name][0], places[name][1], w, h)
        raster.add(render.preview_svg(d, images), os.path.join(os.path.abspath(folder), d.name + ".png"), 1280, 720)
    return raster.run()


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--levels", required=True, help="folder with designs.json and campaign.json")
    ap.add_argument("--csv", required=True, help="folder with level.csv, achievement.csv, language.csv")
    ap.add_argument("--out", required=True, help="runtime asset tree")
    ap.add_argument("--work", required=True, help="scratch folder for SVGs")
    ap.add_argument("--review", help="PNG map of every design with its shooters")
    ap.add_argument("--preview", help="folder for one picture per design as it looks in play")
    ap.add_argument("--stamp", help="file touched when everything is written")
    args = ap.parse_args(argv)
    try:
        designs, errors = load_designs(args.levels)
        raster = Rasteriser(args.work)
        if errors:
            # the map still shows what is wrong before the build stops
            if args.review:
                svg, w, h = render.review_svg(designs, SHOOTER_CLEAR, marks=review_marks(),
                                              faulty=faulty_designs(errors))
                raster.add(svg, os.path.abspath(args.review), w, h)
                raster.run()
            raise DesignError("\n".join(errors))
        for d in designs:
            write_design(d, args.out, raster)
        levels = build_tables(designs, args.levels, args.csv, args.out)
        if args.review:
            svg, w, h = render.review_svg(designs, SHOOTER_CLEAR, marks=review_marks())
            raster.add(svg, os.path.abspath(args.review), w, h)
        done = raster.run()
        if args.preview:
            done += write_previews(designs, args.out, args.preview, args.work)
    except (DesignError, tables.TableError) as e:
        print("leveldesigner: %s" % e, file=sys.stderr)
        return 1
    print("leveldesigner: %d designs, %d levels, %d pictures drawn" % (len(designs), len(levels), done))
    if args.stamp:
        # always touched: the build compares its time with the sources'
        with open(args.stamp, "w") as f:
            f.write("%d designs %d levels\n" % (len(designs), len(levels)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
