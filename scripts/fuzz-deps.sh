#!/usr/bin/env bash
# Installs clang and its libFuzzer runtime, needed only by scripts/fuzz.sh.
set -euo pipefail
PACKAGES=(clang libclang-rt-14-dev)
exec bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
