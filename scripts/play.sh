#!/usr/bin/env bash
# Builds the game and starts it. Without a display it runs headless and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target orbela
exec build/desktop/orbela "$@"
