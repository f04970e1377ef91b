#!/usr/bin/env bash
# Plays shipped levels with the automatic player, headless: one line per level and a summary.
#   scripts/autoplay.sh [first last] [player options]
# Level ids, default every level of the table. Player options go to orbela_autoplay as they are:
#   --aim-error DEG  --reaction S  --reaction-jitter S  --shots-per-second N  --two-persons  --volley
# (none: the perfect player, one shot at a time), e.g. scripts/autoplay.sh 1001 1100 --aim-error 5 --reaction 0.4
# Environment: AUTOPLAY_JOBS (processes, default the core count), AUTOPLAY_SEED (default 1),
# AUTOPLAY_MAX_FRAMES (per level), AUTOPLAY_VOLLEY=1 (fire as soon as a shooter has a ball instead of
# one shot at a time), ORBELA_BUILD (build folder, default build).
# Exit status 0 when every level played was won.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORBELA_BUILD:-build}
jobs=${AUTOPLAY_JOBS:-$(nproc 2>/dev/null || echo 2)}
seed=${AUTOPLAY_SEED:-1}
cmake -S . -B "$build" -G Ninja >/dev/null
log=$(mktemp)
cmake --build "$build" -j "$jobs" --target orbela_autoplay orbela_assets >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 2; }

table="$build/runtime/csv/section.csv"
[ -f "$table" ] || { echo "autoplay: no level table at $table (asset build missing?)" >&2; exit 2; }
range=()
player=()
while [ $# -gt 0 ]; do
  case "$1" in
    --two-persons|--volley) player+=("$1"); shift ;;
    --*) [ $# -ge 2 ] || { echo "autoplay: $1 needs a value" >&2; exit 2; }; player+=("$1" "$2"); shift 2 ;;
    *) range+=("$1"); shift ;;
  esac
done
first=${range[0]:-0}
last=${range[1]:-999999999}
ids=$(awk -F, -v a="$first" -v b="$last" 'NR > 1 && $1 ~ /^[0-9]+$/ && $1 >= a && $1 <= b { print $1 }' "$table")
[ -n "$ids" ] || { echo "autoplay: no level between $first and $last" >&2; exit 2; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# A bad player option stops here, not silently in every process (an empty range plays nothing).
rc=0; "$build/tools/autoplay/orbela_autoplay" --first 2 --last 1 "${player[@]}" >/dev/null 2>"$log" || rc=$?
[ "$rc" = 2 ] && { grep orbela_autoplay "$log" >&2; rm -f "$log"; exit 2; }
rm -f "$log"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The player's profile goes to a folder of its own, never the player's.
export XDG_DATA_HOME="$out/data"
extra=("${player[@]}")
[ -n "${AUTOPLAY_MAX_FRAMES:-}" ] && extra+=(--max-frames "$AUTOPLAY_MAX_FRAMES")
[ "${AUTOPLAY_VOLLEY:-0}" = 1 ] && extra+=(--volley)

# Runs of consecutive ids, one process each, at most $jobs at a time.
count=$(echo "$ids" | wc -l)
per=$(( (count + jobs - 1) / jobs ))
echo "$ids" | split -l "$per" - "$out/chunk."
for chunk in "$out"/chunk.*; do
  a=$(head -1 "$chunk"); b=$(tail -1 "$chunk")
  ( "$build/tools/autoplay/orbela_autoplay" --first "$a" --last "$b" --seed "$seed" "${extra[@]}" 2>/dev/null |
      grep -E '^(level |  chain )' >"$chunk.out" || true ) &
done
wait
# Chunks hold consecutive ids and their names sort in order; a level not won is followed by its chains.
cat "$out"/chunk.*.out
awk '$1 == "level" { n++; if ($3 == "won") w++; else bad = bad " " $2; for (i = 3; i < NF; i++) if ($i == "frames") f += $(i+1)
     }
     END { printf "summary: played %d, won %d, not won %d%s; %d frames in all\n", n, w, n - w, (n > w ? " (" substr(bad, 2) ")" : ""), f
           exit (n > 0 && n == w) ? 0 : 1 }' <(cat "$out"/chunk.*.out)
