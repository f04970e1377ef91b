#!/usr/bin/env bash
# Plays every level of the table in ONE process with the automatic player and reports its resident
# memory as it goes, so that a leak across levels shows. Usage: scripts/soak.sh [limit-MB]
# Prints the resident memory after level 50 and after the last level; exits 1 when the last is more
# than limit-MB (default 5) above the figure after level 50, or when a level did not open.
# The profile lives in a folder of its own for the run. ORBELA_BUILD chooses the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORBELA_BUILD:-build}
limit=${1:-5}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${SOAK_JOBS:-4}" --target orbela_autoplay orbela_assets >/dev/null
data=$(mktemp -d)
out="$build/soak.log"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$data"
rc=0
"$build/tools/autoplay/orbela_autoplay" --memory >"$out" 2>"$build/soak.err" || rc=$?
[ "$rc" -le 1 ] || { tail -n 20 "$build/soak.err"; echo "soak: the automatic player stopped ($rc)"; exit 2; }
awk -v limit="$limit" '
  /^level [0-9]+ / { n++; for (i = 1; i <= NF; i++) if ($i == "rss") { mb = $(i + 1); sub("MB", "", mb) }
                     if (n == 1) first = mb; if (n == 50) at50 = mb; last = mb; lastId = $2 }
  / not-opened/ { closed++ }
  END {
    printf "soak: %d levels in one process, last %s; resident memory after level 1 %.1f MB, after level 50 %.1f MB, after level %d %.1f MB (%+.1f MB since level 50)\n",
           n, lastId, first, at50, n, last, last - at50
    if (closed) printf "soak: %d levels did not open\n", closed
    exit (n >= 50 && last - at50 <= limit && !closed) ? 0 : 1
  }' "$out"
