#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing (with sudo when not root).
# Usage: scripts/install-packages.sh PACKAGE...
set -euo pipefail

missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "orbela: installing missing packages: ${missing[*]}"
# Refresh the package lists when there are none or they are older than a day.
lists=/var/lib/apt/lists
if [ -z "$(ls -A "$lists" 2>/dev/null | grep -v -e lock -e partial)" ] ||
   [ -n "$(find "$lists" -maxdepth 0 -mmin +1440 2>/dev/null)" ]; then
  echo "orbela: refreshing the package lists"
  $SUDO apt-get update -qq
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
