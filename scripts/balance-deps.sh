#!/usr/bin/env bash
# Installs the plotting library the balance report needs (scripts/balance.sh only; the build and the
# tests do without it).
set -euo pipefail
PACKAGES=(python3 python3-matplotlib)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "orbela: installing missing packages: ${missing[*]}"
lists=/var/lib/apt/lists
if [ -z "$(ls -A "$lists" 2>/dev/null | grep -v -e lock -e partial)" ] ||
   [ -n "$(find "$lists" -maxdepth 0 -mmin +1440 2>/dev/null)" ]; then
  $SUDO apt-get update -qq
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
