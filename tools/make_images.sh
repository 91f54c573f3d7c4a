#!/usr/bin/env bash
# Renders the body pictures data/images/1.jpg … 9.jpg and Q.jpg from maps of
# the bodies' surfaces in Debian's packages xplanet-images (the Earth, NASA
# Visible Earth, not copyrighted) and openuniverse-common (the other maps,
# GPL-2+). Run it by hand when the pictures are to be made again; the build
# only copies the pictures kept in data/images.
#   tools/make_images.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
for p in xplanet-images openuniverse-common; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "missing package: $p (apt-get install $p)" >&2
    exit 1
  fi
done
cmake --build "$build" --target imagegen
QT_QPA_PLATFORM=offscreen "$build/tools-bin/imagegen" "$here/data/images"
