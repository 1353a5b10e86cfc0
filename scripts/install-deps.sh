#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: does nothing when everything is already installed.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-serialport-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev
  libsqlite3-dev sqlite3 libsodium-dev libzip-dev libfreexl-dev libkainjow-mustache-dev
  fonts-noto-cjk fonts-wqy-microhei
  zip minisign poppler-utils xvfb xauth imagemagick
  libgtest-dev socat libreoffice-calc-nogui
  libqt6sql6-psql qtkeychain-qt6-dev postgresql postgresql-client openssl libpq-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
