#!/usr/bin/env bash
# Installs what the browser tests need when any of it is missing: Debian's Chromium (the tests drive
# the machine's own browser and never download one), Node.js with npm, and playwright-core at the
# version web/tests/package-lock.json pins.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh chromium nodejs
# Debian's nodejs comes without npm; a Node.js that brings its own npm needs no package.
command -v npm >/dev/null 2>&1 || bash scripts/install-packages.sh npm

lock=web/tests/package-lock.json
stamp=web/tests/node_modules/.orbela-lock
if [ ! -f "$stamp" ] || ! cmp -s "$lock" "$stamp"; then
  echo "orbela: installing the browser tests' node packages (npm ci)"
  (cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
  cp "$lock" "$stamp"
fi
