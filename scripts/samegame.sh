#!/usr/bin/env bash
# The same game everywhere: the automatic player plays levels with the desktop build (g++, libstdc++)
# and with the web build's player in node (clang, libc++, wasm), and every level must give the same
# frames, shots, swaps and score. Usage: scripts/samegame.sh [FIRST LAST] (default 1001 1050);
# SAMEGAME_SEED (1) seeds both. Needs build/ and build-web/ (scripts/test.sh or scripts/web.sh make them).
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-1001}
last=${2:-1050}
seed=${SAMEGAME_SEED:-1}
native=build/tools/autoplay/orbela_autoplay
wasm=build-web/node/orbela_autoplay.js
for f in "$native" "$wasm"; do
  [ -f "$f" ] || { echo "samegame: $f is missing (build the desktop and the web version first)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/native" "$work/wasm"
# Each on a fresh profile of its own; only the level lines count, without their times.
keep() { grep -E '^level [0-9]+ ' | sed -E 's/ time [0-9.]+s//' ; }
XDG_DATA_HOME="$work/native" "$native" --first "$first" --last "$last" --seed "$seed" > "$work/native.txt" 2>&1 || true
start=$(date +%s.%N)
XDG_DATA_HOME="$work/wasm" NODE_PATH=/usr/share/nodejs node --no-experimental-fetch "$wasm" \
  --assets "$PWD/build/runtime" --first "$first" --last "$last" --seed "$seed" > "$work/wasm.txt" 2>&1 || true
took=$(echo "$(date +%s.%N) - $start" | bc)
keep < "$work/native.txt" > "$work/native.levels"
keep < "$work/wasm.txt" > "$work/wasm.levels"
played=$(wc -l < "$work/native.levels")
expected=$((last - first + 1))
if [ "$played" -ne "$expected" ]; then
  echo "samegame: the desktop player reported $played of $expected levels" >&2
  tail -5 "$work/native.txt" >&2
  exit 1
fi
if ! diff -u "$work/native.levels" "$work/wasm.levels" > "$work/diff.txt"; then
  echo "samegame: levels $first-$last differ between the desktop build and wasm:" >&2
  head -40 "$work/diff.txt" >&2
  exit 1
fi
frames=$(awk '{for (i = 1; i < NF; i++) if ($i == "frames") s += $(i + 1)} END {print s}' "$work/native.levels")
echo "samegame: levels $first-$last (seed $seed) the same natively and in wasm: $played levels, $frames frames (wasm in node ${took%???????}s)"
