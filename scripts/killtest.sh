#!/usr/bin/env bash
# The long crash check of the real programs: the game (headless, one level) and the automatic player
# are killed with SIGKILL at random moments and just as a write starts; after every kill the profile
# is checked whole and every value the store acknowledged must be in it. Not part of scripts/test.sh.
#   scripts/killtest.sh [kills]          (default 1000)
# KILLTEST_WORKERS (default 3) profiles are killed side by side; KILLTEST_SEED repeats a run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ORBELA_BUILD:-build}
kills=${1:-1000}
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "${KILLTEST_JOBS:-4}" --target orbela orbela_autoplay orbela_assets >/dev/null
exec python3 scripts/killcheck.py --kills "$kills" --workers "${KILLTEST_WORKERS:-3}" \
  --seed "${KILLTEST_SEED:-1}" --game "$build/desktop/orbela" --autoplay "$build/tools/autoplay/orbela_autoplay" \
  --levels "$build/runtime/csv/section.csv"
