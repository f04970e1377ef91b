#!/usr/bin/env python3
"""Checks the web packs cut from a runtime tree: every file of the tree is in exactly one pack with
its own bytes, the first screen's pack stays small, and every level names the packs holding its
paths. Usage: check_packs.py RUNTIME FONT (cuts the packs into a temporary folder)."""
import csv
import json
import os
import re
import subprocess
import sys
import tempfile

BOOT_LIMIT = 400_000  # bytes: the first screen waits for this pack


def main():
    root, font = sys.argv[1:3]
    here = os.path.dirname(os.path.abspath(__file__))
    faults = []
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([sys.executable, os.path.join(here, "make_packs.py"), root, font, out], check=True,
                       stdout=subprocess.DEVNULL)
        index = json.load(open(os.path.join(out, "index.json")))
        where = {}
        for name, pack in index["packs"].items():
            blob = open(os.path.join(out, pack["file"]), "rb").read()
            if len(blob) != pack["bytes"]:
                faults.append("%s: %d bytes, index says %d" % (name, len(blob), pack["bytes"]))
            for path, offset, size in pack["files"]:
                if path in where:
                    faults.append("%s is in %s and %s" % (path, where[path], name))
                where[path] = name
                source = font if path == "fonts/DejaVuSans.ttf" else os.path.join(root, path)
                if open(source, "rb").read() != blob[offset:offset + size]:
                    faults.append("%s in %s is not the file's bytes" % (path, name))
        for folder, _, names in os.walk(root):
            for n in names:
                rel = os.path.relpath(os.path.join(folder, n), root).replace(os.sep, "/")
                if rel not in where:
                    faults.append("%s is in no pack" % rel)
        if index["packs"]["boot"]["bytes"] > BOOT_LIMIT:
            faults.append("boot pack %d bytes > %d" % (index["packs"]["boot"]["bytes"], BOOT_LIMIT))
        for must in ["temp/loading.jpg", "csv/section.csv"]:
            if where.get(must) != "boot":
                faults.append("%s is not in boot" % must)
        rows = list(csv.reader(open(os.path.join(root, "csv/section.csv"), newline="", encoding="utf-8")))
        col = rows[0].index("lineFiles")
        for row in rows[2:]:
            if not row or not row[0].isdigit():
                continue
            need = set(index["levels"].get(row[0], []))
            for f in re.findall(r"path/[^|;,\s]+", row[col]):
                if where.get(f) not in need:
                    faults.append("level %s: %s is in %s, not in its packs %s" % (row[0], f, where.get(f), sorted(need)))
    for f in faults[:20]:
        print("FAULT", f)
    print("%d files in %d packs, %d faults" % (len(where), len(index["packs"]), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
