#!/usr/bin/env bash
# Installs what is missing, builds Plavoria in Release and starts it from its
# working folder (build/bin, where its data files lie). Without a display it
# runs under a virtual X display (Xvfb) and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPLAVORIA_TESTS=OFF -DPLAVORIA_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"

cd build/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set: starting Plavoria on a virtual X display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ./plavorix
fi
exec ./plavorix
