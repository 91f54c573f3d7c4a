#!/usr/bin/env bash
# Builds the Debian package, installs it with apt, and starts the installed
# program from its launcher under a virtual X display: the user's working
# folder must be seeded from the installed data and the splash must appear.
# Needs root (or sudo) for the installation.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get install -y -qq --no-install-recommends dpkg-dev file >/dev/null

cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DPLAVORIA_TESTS=OFF -DPLAVORIA_BENCH=OFF >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls -t build-deb/plavoria_*.deb | head -n 1)
echo "package: $deb"
$SUDO apt-get install -y -qq --reinstall "./$deb" >/dev/null

home=$(mktemp -d)
trap 'kill "${pid:-0}" 2>/dev/null; kill "${xvfb:-0}" 2>/dev/null; rm -rf "$home"' EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$home/.display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$home/.display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$home/.display")" QT_QPA_PLATFORM=xcb
HOME="$home" XDG_DATA_HOME="$home/.local/share" plavoria &
pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --name '^Plavoria$' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Plavoria$' >/dev/null || { echo "FAIL: no window from the installed program"; exit 1; }
work="$home/.local/share/plavoria"
for f in planets.csv ast_com.csv stars.csv images/3.jpg; do
  [ -e "$work/$f" ] || { echo "FAIL: $work/$f was not seeded"; exit 1; }
done
grep -q '^Exec=plavoria' /usr/share/applications/plavoria.desktop || { echo "FAIL: no desktop entry"; exit 1; }
echo "installed package starts; working folder $work seeded"
echo "deb: 1 passed, 0 failed"
