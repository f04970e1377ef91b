#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
# The web build, then the browser tests: headless Chromium plays it from a loopback server. Without
# a web build they say so in one line and pass nothing.
if [ -f scripts/web.sh ]; then bash scripts/web.sh --build-only; fi
bash scripts/web-deps.sh
browser=0
node web/tests/run.js || browser=$?
# The same game natively and in wasm: 50 levels played by the automatic player in both builds.
same=0
bash scripts/samegame.sh || same=$?
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure -j "$jobs" --timeout 600
[ "$browser" -eq 0 ] || exit "$browser"
exit "$same"
