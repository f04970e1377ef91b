#!/usr/bin/env bash
# Builds the web version into build-web/site/ (a static folder: the page, orbela.js and .wasm, the
# packs of runtime files) and serves it on the loopback, printing the address.
# Usage: scripts/web.sh [--build-only] [--port N]
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=${ORBELA_WEB_PORT:-8080}
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --port=*) port=${1#--port=} ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

# The desktop build makes the runtime tree the packs are cut from; emscripten builds the program.
bash scripts/deps.sh
bash scripts/install-packages.sh emscripten nodejs python3 fonts-dejavu-core
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten ships its system libraries compiled, in a cache it never writes (FROZEN_CACHE),
# so any user builds from it as it is: a cache folder of our own would be empty and refused.
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target orbela_assets
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORBELA_WEB_RUNTIME="$PWD/build/runtime" >/dev/null
cmake --build build-web -j "$jobs"
echo "orbela: the web version is in build-web/site/"
[ "$build_only" = 1 ] && exit 0

if [ -f web/page/serve.js ]; then
  exec node web/page/serve.js build-web/site "$port"
fi
echo "http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
