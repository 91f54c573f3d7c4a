#!/usr/bin/env bash
# Takes the screenshots of the user manual (docs/images/*.png) by running the
# real program from a build under a virtual X display (Xvfb) and working its
# windows with the mouse and keys through xdotool; ImageMagick's import
# grabs each window. The PNGs are committed; the build does not need this.
# Usage: scripts/screenshots.sh [program folder, default build/bin]
set -euo pipefail
cd "$(dirname "$0")/.."
bin_dir=$(cd "${1:-build/bin}" && pwd)
out_dir=$(pwd)/docs/images
for tool in Xvfb xdotool import convert iconv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 1; }
done
mkdir -p "$out_dir"

. scripts/xvfb-session.sh
start_xvfb || { echo "Xvfb did not start"; exit 1; }
export LANG=C.UTF-8
unset PLAVORIA_UPDATE_URL PLAVORIA_ELEMENTS_URL

. scripts/window-shots.sh

# ---- The download prompt: update information that announces newer elements
work=$(new_workdir prompt)
printf '"Plavoria","1.0"\r\n"潜在的危険小惑星の軌道要素","2099/1/1"\r\n' | iconv -f UTF-8 -t CP932 >"$scratch/dim-new.csv"
PLAVORIA_UPDATE_URL="$scratch/dim-new.csv" start_program "$work"
before=$(visible)
splash=$(wait_new "$before")
sleep 1
shot "$splash" splash
prompt=$(wait_new "$(visible)")
shot "$prompt" download-prompt
stop_program

# ---- A session without an update address --------------------------------
work=$(new_workdir session)
start_program "$work"
splash=$(wait_new "")
box=$(wait_new "$splash")
shot "$box" message-no-site
xdotool windowfocus "$box" key Return; sleep 0.5
box=$(wait_new "$splash")
shot "$box" message-no-date
xdotool windowfocus "$box" key Return
main=$(wait_new "$splash")
sleep 1
shot "$main" main-window

# The close-approach finder: the Earth and Mars over the next hundred years.
click "$main" 471 553
finder=$(wait_named 接近検索)
sleep 0.5
# 2000 to 2100, every minimum (the threshold left empty), started with 検索
# (Enter in a name box takes a name and starts nothing).
for field in "110 80 2000/01/01" "238 80 2100/12/31" "429 80 "; do
  set -- $field
  click "$finder" "$1" "$2"
  xdotool key ctrl+a BackSpace
  [ -n "${3:-}" ] && xdotool type "$3"
done
click "$finder" 53 113; sleep 4
shot "$finder" approach-finder
click "$finder" 590 457   # close

# Pause date dialog.
before=$(visible)
click "$main" 605 360
dlg=$(wait_new "$before")
shot "$dlg" date-dialog
click "$dlg" 157 82   # cancel: no pause date

# Element editor for the first user slot.
before=$(visible)
click "$main" 535 "$(ybody 8)"
editor=$(wait_new "$before")
sleep 0.5
shot "$editor" element-editor
xdotool windowfocus "$editor" key Return; sleep 0.5

# A run: Mars beside the Earth, both in the closest-approach pair, the Earth
# in the rotation view, one simulated day per second, traces and names on.
click "$main" 535 "$(ybody 3)"
click "$main" 682 "$(ybody 2)"
click "$main" 682 "$(ybody 3)"
click "$main" 639 "$(ybody 2)"
click "$main" 606 290
click "$main" 528 474
click "$main" 594 474
click "$main" 674 474
before=$(visible)
click "$main" 562 525
city=$(wait_named 主要都市)
sleep 0.5
click "$city" 34 159   # Tokyo
shot "$city" city-dialog
before=$(visible)
before=$(grep -vx "$(xdotool search --onlyvisible --name '^天体からの眺め$' || true)" <<<"$before" || true)
click "$city" 326 248   # OK
sleep 6
for id in $(visible); do
  grep -qx "$id" <<<"$before" && continue
  case "$(xdotool getwindowname "$id")" in
    主要都市からの眺め) shot "$id" sky-view ;;
    天体からの眺め) shot "$id" body-view ;;
    Plavoria) shot "$id" rotation-view ;;
  esac
  # Out of the main window's way, so that the clicks below reach it.
  xdotool windowmove "$id" 920 "$(( 40 + RANDOM % 300 ))"
done
# Clicks (x, y) on the main window, waits for the window that opens, lets it
# settle for $3 seconds, takes it as $4 and moves it to (920, $5) when given.
open_and_shoot() {
  local before id
  before=$(visible)
  click "$main" "$1" "$2"
  id=$(wait_new "$before")
  sleep "$3"
  shot "$id" "$4"
  [ -z "${5:-}" ] || xdotool windowmove "$id" 920 "$5"
}
open_and_shoot 742 474 2 inner-planets 400
open_and_shoot 739 425 1 active-panel 700
open_and_shoot 838 525 2 orbit-table
sleep 4
shot "$main" main-running
stop_program
echo "screenshots written to $out_dir"
