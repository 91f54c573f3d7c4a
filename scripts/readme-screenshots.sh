#!/usr/bin/env bash
# Takes the README's pictures of a run that starts at a chosen instant:
# docs/forecast.png (the main window at its designed size after the start,
# with the closest-approach forecast) and docs/maximised-hidpi.png (the same
# run at ten days a second in a window filling a screen with two device
# pixels per logical pixel). Runs the real program from a build under a
# virtual X display, driven through xdotool; the PNGs are committed.
# Usage: scripts/readme-screenshots.sh [program folder, default build/bin]
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=$(cd "${1:-build/bin}" && pwd)
out_dir=$(pwd)/docs
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

export XVFB_SCREEN=3200x1800x24
. scripts/xvfb-session.sh
start_xvfb || { echo "Xvfb did not start"; exit 1; }
export LANG=C.UTF-8
unset PLAVORIA_UPDATE_URL PLAVORIA_ELEMENTS_URL

. scripts/window-shots.sh

run_2003() {  # starts the program at 2003-08-01 and a run of the Earth and Mars
  start_program "$(new_workdir "work$scale")" --at "2003-08-01 00:00:00"
  # The two start-up messages (no update address) are answered with Enter.
  splash=$(wait_new "")
  box=$(wait_new "$splash")
  xdotool windowfocus "$box" key Return; sleep 0.5
  box=$(wait_new "$splash")
  xdotool windowfocus "$box" key Return
  main=$(wait_new "$splash")
  sleep 1
  xdotool windowmove "$main" 0 0; sleep 0.5
  click "$main" 535 "$(ybody 3)"   # Mars
  click "$main" 682 "$(ybody 2)"   # closest approach: the Earth
  click "$main" 682 "$(ybody 3)"   # and Mars
  click "$main" 784 290            # ten days a second
  click "$main" 528 474            # traces
  click "$main" 594 474            # names
  click "$main" 562 525            # start
}

# ---- The forecast, at the designed size -------------------------------------
scale=1
export QT_SCALE_FACTOR=1
run_2003
sleep 1
xdotool key --window "$main" space; sleep 0.5   # paused, so the picture is of the start
shot "$main" forecast
stop_program

# ---- A window filling a screen at scale factor 2 ----------------------------
scale=2
export QT_SCALE_FACTOR=2
run_2003
xdotool windowsize "$main" 3200 1760
xdotool windowmove "$main" 0 0
sleep 8
shot "$main" maximised-hidpi
stop_program
echo "screenshots written to $out_dir"
