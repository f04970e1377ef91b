#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev libfontconfig-dev
  fonts-dejavu-core fonts-wqy-zenhei
  librsvg2-bin sox libsox-fmt-mp3 lame python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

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
# Refresh the package lists when there are none or they are older than a day.
lists=/var/lib/apt/lists
if [ -z "$(ls -A "$lists" 2>/dev/null | grep -v -e lock -e partial)" ] ||
   [ -n "$(find "$lists" -maxdepth 0 -mmin +1440 2>/dev/null)" ]; then
  echo "orbela: refreshing the package lists"
  $SUDO apt-get update -qq
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
