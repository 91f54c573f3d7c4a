#!/usr/bin/env bash
# Takes the README's pictures by running the real program from a build under
# a virtual X display, driven through xdotool; the PNGs are committed:
#   docs/screenshot.png     the main window during a run at ten days a second
#   docs/sky-tokyo.png      the sky over Tokyo, 2026-01-15 21:00
#   docs/inner-planets.png  the main window beside the inner-planets window
#   docs/globe-legend.png   the shaded globe and its legend, 2026-09-15 21:00
#   docs/forecast.png       the main window at its designed size after the
#                           start of a run with the closest-approach forecast
#   docs/maximised-hidpi.png  the same run at ten days a second in a window
#                           filling a screen with two device pixels per
#                           logical pixel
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

# Starts the program at the instant $1 in a fresh working folder, ends the
# splash at once and answers the two start-up messages (no update address)
# with Enter; sets main to the main window, placed at the screen's corner.
start_at() {
  start_program "$(new_workdir "work$RANDOM")" --at "$1"
  splash=$(wait_new "")
  sleep 0.5
  xdotool windowfocus "$splash" key Escape
  box=$(wait_new "$splash")
  xdotool windowfocus "$box" key Return; sleep 0.5
  box=$(wait_new "$splash")
  xdotool windowfocus "$box" key Return
  main=$(wait_new "$splash")
  sleep 1
  xdotool windowmove "$main" 0 0; sleep 0.5
}
# Ticks the body boxes given by row (0 = Mercury … 7 = Neptune).
tick_bodies() { local i; for i in "$@"; do click "$main" 535 "$(ybody "$i")"; done; }
# Starts a run with the Earth in the rotation view and answers the city
# dialog with Tokyo; sets before to the windows that were open before.
start_with_tokyo() {
  before=$(visible)
  click "$main" 562 525            # start
  city=$(wait_named 主要都市)
  sleep 0.5
  click "$city" 34 159             # Tokyo
  click "$city" 326 248            # OK
}
# The id of a window opened since $before whose title is $1.
opened() {
  local id
  for id in $(visible); do
    grep -qx "$id" <<<"$before" && continue
    [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
  done
  echo "no window $1 opened" >&2
  return 1
}

run_2003() {  # starts the program at 2003-08-01 and a run of the Earth and Mars
  start_at "2003-08-01 00:00:00"
  click "$main" 535 "$(ybody 3)"   # Mars
  start_pair_run 2 3               # closest approach: the Earth and Mars
}

# Ticks the closest-approach boxes of two bodies (row numbers), then starts a
# run at ten days a second with traces and names.
start_pair_run() {
  click "$main" 682 "$(ybody "$1")"
  click "$main" 682 "$(ybody "$2")"
  click "$main" 784 290            # ten days a second
  click "$main" 528 474            # traces
  click "$main" 594 474            # names
  click "$main" 562 525            # start
}

scale=1
export QT_SCALE_FACTOR=1

# ---- The main window during a run at ten days a second ----------------------
start_at "2026-01-15 21:00:00"
tick_bodies 0 1 3 4 5              # Mercury to Saturn beside the Earth
start_pair_run 2 4                 # closest approach: the Earth and Jupiter
sleep 7
shot "$main" screenshot
stop_program

# ---- The sky over Tokyo and the inner planets, 2026-01-15 21:00 -------------
start_at "2026-01-15 21:00:00"
tick_bodies 0 1 3 4 5 6 7          # every planet
click "$main" 639 "$(ybody 2)"     # the Earth in the rotation view
click "$main" 594 474              # names
click "$main" 674 474              # shading
click "$main" 742 474              # the inner planets
start_with_tokyo
sleep 4
sky=$(wait_named 主要都市からの眺め)
shot "$sky" sky-tokyo
# The inner-planets window right beside the main window, the others out of
# the way, and the two taken together from the screen.
mvem=$(wait_named 水星・金星・地球・火星)   # opened by its box
for id in $(visible); do
  [ "$id" = "$main" ] || [ "$id" = "$mvem" ] || xdotool windowmove "$id" 1600 900
done
xdotool windowmove "$main" 0 0; sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
xdotool windowmove "$mvem" $((main_x + main_w + 8)) "$main_y"; xdotool windowraise "$mvem"; sleep 2
eval "$(xdotool getwindowgeometry --shell "$mvem")"
import -window root -crop "$((main_w + 8 + WIDTH))x${main_h}+${main_x}+${main_y}" +repage "$scratch/shot.png"
convert "$scratch/shot.png" -fill '#efefef' -draw "rectangle $main_w,$HEIGHT $((main_w + 8 + WIDTH)),$main_h" \
  -draw "rectangle $main_w,0 $((main_w + 7)),$main_h" -strip "$out_dir/inner-planets.png"
echo "  inner-planets.png"
stop_program

# ---- The shaded globe and its legend, 2026-09-15 21:00 ----------------------
start_at "2026-09-15 21:00:00"
click "$main" 639 "$(ybody 2)"     # the Earth in the rotation view
click "$main" 674 474              # shading
start_with_tokyo
sleep 4
globe=$(opened Plavoria)
shot "$globe" globe-legend
stop_program

# ---- The forecast, at the designed size -------------------------------------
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
