#!/usr/bin/env bash
# Installs the plotting library the balance report needs (scripts/balance.sh only; the build and the
# tests do without it).
set -euo pipefail
PACKAGES=(python3 python3-matplotlib)
exec bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
