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

visible() { { xdotool search --onlyvisible --name '.' 2>/dev/null || true; } | sort; }
# Waits for a visible window that is not in the list $1 and prints its id.
wait_new() {
  local before=$1 id
  for _ in $(seq 100); do
    for id in $(visible); do
      grep -qx "$id" <<<"$before" || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  [ -n "${SHOTS_DEBUG:-}" ] && import -window root "$SHOTS_DEBUG"
  echo "no new window appeared" >&2
  return 1
}
# Waits for a visible window titled exactly $1 and prints its id.
wait_named() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window $1 appeared" >&2
  return 1
}
shot() {  # window id, file name
  xdotool windowraise "$1"; sleep 0.3
  import -window "$1" "$scratch/shot.png"
  convert "$scratch/shot.png" -strip "$out_dir/$2.png"
  echo "  $2.png"
}
click() { xdotool windowraise "$1"; sleep 0.2; xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.3; }
start_program() {  # working folder
  (cd "$1" && exec "$bin_dir/plavorix") >/dev/null 2>&1 &
  app_pid=$!
}
stop_program() { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=""; }
new_workdir() {
  local w="$scratch/$1"
  mkdir -p "$w/images"
  cp "$bin_dir/planets.csv" "$bin_dir/ast_com.csv" "$bin_dir/stars.csv" "$w/"
  cp "$bin_dir"/images/* "$w/images/"
  echo "$w"
}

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
# Main window coordinates (window pixels).
ybody() { echo $((36 + 20 * $1)); }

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
click "$city" 34 183   # Tokyo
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
before=$(visible)
click "$main" 742 474
inner=$(wait_new "$before")
sleep 2
shot "$inner" inner-planets
xdotool windowmove "$inner" 920 400
before=$(visible)
click "$main" 739 425
active=$(wait_new "$before")
sleep 1
shot "$active" active-panel
xdotool windowmove "$active" 920 700
before=$(visible)
click "$main" 838 525
table=$(wait_new "$before")
sleep 2
shot "$table" orbit-table
sleep 4
shot "$main" main-running
stop_program
echo "screenshots written to $out_dir"
