#!/bin/sh
# Rebuilds data/ast_com.csv from the JPL Small-Body Database extracts that
# Debian's kstars-data package ships: the asteroids first, then the comets.
# Bodies without a mean anomaly (or other required value) are left out and
# listed; bodies the element editor would refuse (comets on open orbits, with
# no semi-major axis or period) are left out and counted.
# Needs Debian's kstars-data package (apt-get install kstars-data).
#   tools/make_catalogue.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
kstars=/usr/share/kstars
exec "$build/tools-bin/sbdb2csv" --skip-incomplete -o "$here/data/ast_com.csv" \
    "$kstars/asteroids.dat" "$kstars/comets.dat"
