#!/usr/bin/env bash
# Installs what Plavoria needs to build, run and test on Debian 12.
# Uses sudo when not run as root. Installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6network6 qt6-qpa-plugins qt6-translations-l10n
  libgtest-dev libbenchmark-dev
  liberfa-dev libboost-dev
  fonts-noto-cjk python3
  xvfb xauth xdotool imagemagick x11-utils
  ca-certificates
  clang-format
)
if [ "${PLAVORIA_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
