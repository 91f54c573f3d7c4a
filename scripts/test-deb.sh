#!/usr/bin/env bash
# Builds the Debian package, checks it with desktop-file-validate,
# appstreamcli validate and lintian (any error fails, warnings are listed),
# installs it with apt, and starts the installed program from its launcher
# under a virtual X display: the user's working folder must be seeded from
# the installed data and the splash must appear. Needs root (or sudo) for
# the installation.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get install -y -qq --no-install-recommends dpkg-dev file \
  desktop-file-utils appstream lintian >/dev/null

cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DPLAVORIA_TESTS=OFF -DPLAVORIA_BENCH=OFF >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB >/dev/null)
deb=$(ls -t build-deb/plavoria_*.deb | head -n 1)
echo "package: $deb"

# ---- Validators -------------------------------------------------------------
check=$(mktemp -d)
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check/usr/share/applications/plavoria.desktop" \
  || { echo "FAIL: desktop-file-validate"; exit 1; }
echo "desktop-file-validate: no errors"
# Offline: the screenshot addresses are not fetched.
appstreamcli validate --no-net --explain "$check"/usr/share/metainfo/*.metainfo.xml \
  || { echo "FAIL: appstreamcli validate"; exit 1; }
# Documents of help and explan are installed under the data folder.
for doc in manual/plavorix.pdf zurazeze.pdf; do
  [ -s "$check/usr/share/plavoria/$doc" ] || { echo "FAIL: $doc is not in the package"; exit 1; }
done
rm -rf "$check"
lintian_out=$(lintian --no-tag-display-limit --suppress-tags-from-file /dev/null "$deb" 2>&1 || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then
  echo "FAIL: lintian reports errors"; exit 1
fi
echo "lintian: no errors ($(grep -c '^W: ' <<<"$lintian_out" || true) warnings)"
$SUDO apt-get install -y -qq --reinstall "./$deb" >/dev/null

home=$(mktemp -d)
trap 'kill "${pid:-0}" 2>/dev/null; kill "${xvfb:-0}" 2>/dev/null; rm -rf "$home"' EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$home/.display" 2>/dev/null &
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
[ -s /usr/share/plavoria/earth-pieces.bin ] || { echo "FAIL: no file of the Earth's pieces"; exit 1; }
grep -q '^Exec=plavoria' /usr/share/applications/plavoria.desktop || { echo "FAIL: no desktop entry"; exit 1; }
echo "installed package starts; working folder $work seeded"

# "help" opens the installed manual by its file:// address. The program
# looks for the viewer in its working folder first, so a stand-in viewer
# there records what it is given.
cat >"$work/xdg-open" <<VIEWER
#!/bin/sh
printf '%s\n' "\$@" > "$home/viewer-args"
VIEWER
chmod +x "$work/xdg-open"
main=""
for _ in $(seq 300); do
  for box in $(xdotool search --onlyvisible --name '^information$' 2>/dev/null); do
    xdotool windowfocus "$box" key Return 2>/dev/null || true
  done
  for id in $(xdotool search --onlyvisible --name '^Plavoria$' 2>/dev/null); do
    xdotool getwindowgeometry "$id" | grep -q 'Geometry: 888x' && main=$id
  done
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { echo "FAIL: the main window did not open"; exit 1; }
xdotool mousemove --window "$main" 654 555 click 1   # help
for _ in $(seq 50); do [ -s "$home/viewer-args" ] && break; sleep 0.1; done
want="file://$(dirname "$(dirname "$(readlink -f "$(command -v plavoria)")")")/share/plavoria/manual/plavorix.pdf"
[ "$(cat "$home/viewer-args" 2>/dev/null)" = "$want" ] \
  || { echo "FAIL: help opened '$(cat "$home/viewer-args" 2>/dev/null)', not $want"; exit 1; }
echo "help opens $want"
echo "deb: 1 passed, 0 failed"
