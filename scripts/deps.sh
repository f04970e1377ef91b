#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev zlib1g-dev libpng-dev libjpeg-dev libfontconfig-dev
  fonts-dejavu-core fonts-wqy-zenhei
  librsvg2-bin sox libsox-fmt-mp3 lame python3
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

exec bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
