#!/usr/bin/env python3
"""Splits the runtime tree into the web build's packs.

boot   what the loading screen draws its first frame from, and the tables
main   everything else the loading screen loads behind its bar (sheet, layouts, sounds, the font)
realmN the paths, track and gate pictures of the path designs first met in realm N (a level's backdrop
       temp/passN_bk.jpg), fetched when a level needing them opens

Writes OUT/index.json and OUT/<name>-<hash8>.pack (the files one after another; index.json says where
each lies). A pack's name carries its content's hash, so a URL never changes what it holds.
Usage: make_packs.py RUNTIME FONT OUT
"""
import csv
import hashlib
import json
import os
import re
import sys

BOOT = ["temp/loading.jpg", "temp/loadingPro.png", "temp/loadingProBg.png", "temp/loading_jindutiao3.png"]
FONT_NAME = "fonts/DejaVuSans.ttf"


def all_files(root):
    out = []
    for folder, _, names in os.walk(root):
        for n in names:
            out.append(os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/"))
    return sorted(out)


def realm_of_designs(root):
    """design -> (realm of the first level that uses it); level id -> its designs."""
    first, level_designs = {}, {}
    with open(os.path.join(root, "csv/section.csv"), newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    head = rows[0]
    col_id, col_bk, col_lines = head.index("id"), head.index("background"), head.index("lineFiles")
    for row in rows[2:]:
        if not row or not row[col_id].strip().isdigit():
            continue
        m = re.search(r"pass(\d+)_bk", row[col_bk])
        realm = int(m.group(1)) if m else 1
        designs = sorted({d for d in re.findall(r"path/(d\d+)_", row[col_lines])})
        level_designs[int(row[col_id])] = designs
        for d in designs:
            first.setdefault(d, realm)
    return first, level_designs


def main():
    root, font, out = sys.argv[1:4]
    files = all_files(root)
    first, level_designs = realm_of_designs(root)
    packs = {"boot": [], "main": []}
    design_pack = {}
    for name in files:
        m = re.match(r"path/(d\d+)_", name)
        if m:
            pack = "realm%d" % first.get(m.group(1), 1)
            design_pack[m.group(1)] = pack
            packs.setdefault(pack, []).append(name)
        elif name in BOOT or name.startswith("csv/"):
            packs["boot"].append(name)
        else:
            packs["main"].append(name)
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".pack"):
            os.remove(os.path.join(out, old))
    index = {"packs": {}, "levels": {}}
    whole = hashlib.sha256()
    for pack in sorted(packs):
        sources = [(n, os.path.join(root, n)) for n in packs[pack]]
        if pack == "main":
            sources.append((FONT_NAME, font))
        blob, table = bytearray(), []
        for name, path in sources:
            with open(path, "rb") as f:
                data = f.read()
            table.append([name, len(blob), len(data)])
            blob += data
        digest = hashlib.sha256(blob).hexdigest()
        whole.update(digest.encode())
        file = "%s-%s.pack" % (pack, digest[:8])
        with open(os.path.join(out, file), "wb") as f:
            f.write(blob)
        index["packs"][pack] = {"file": file, "bytes": len(blob), "files": table}
    for level, designs in sorted(level_designs.items()):
        index["levels"][str(level)] = sorted({design_pack[d] for d in designs if d in design_pack})
    index["build"] = whole.hexdigest()[:12]
    with open(os.path.join(out, "index.json"), "w") as f:
        json.dump(index, f, separators=(",", ":"))
    for pack in sorted(index["packs"]):
        p = index["packs"][pack]
        print("pack %-7s %3d files %9d bytes  %s" % (pack, len(p["files"]), p["bytes"], p["file"]))


if __name__ == "__main__":
    main()
