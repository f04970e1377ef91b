#!/usr/bin/env bash
# The web version's download: each file of build-web/site raw and gzip-compressed (level 6, what a
# server sends), and the bytes a first visit fetches before the loading screen's first frame.
# Usage: scripts/web-sizes.sh (after scripts/web.sh --build-only)
set -euo pipefail
cd "$(dirname "$0")/../build-web/site"
gz() { gzip -6 -c "$1" | wc -c; }
printf '%-28s %10s %10s\n' file raw gzip
first=0
for f in index.html page.css page.js manifest.webmanifest orbela.js orbela.wasm packs/index.json packs/*.pack; do
  [ -f "$f" ] || continue
  raw=$(stat -c %s "$f"); z=$(gz "$f")
  printf '%-28s %10d %10d\n' "$f" "$raw" "$z"
  case "$f" in
    packs/boot-*|index.html|page.css|page.js|orbela.js|orbela.wasm|packs/index.json) first=$((first + z)) ;;
  esac
done
echo "before the first screen (page, program, pack index, boot pack; gzip): $first bytes"
