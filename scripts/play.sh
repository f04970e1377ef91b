#!/usr/bin/env bash
# Builds the game and starts it at its loading screen; options go to the program (--level 1042 opens
# a level directly). Without a display it runs headless and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target orbela
# Without a display the game runs headless: keep its last frame so that the run shows something.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --save-png "* ]] &&
   [[ " $* " != *" --help "* ]] && [[ " $* " != *" -h "* ]]; then
    set -- "$@" --save-png build/headless-frame.png
fi
exec build/desktop/orbela "$@"
