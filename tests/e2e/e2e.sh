#!/usr/bin/env bash
# End-to-end run of the real program under a virtual X display (Xvfb):
#  1. with the shipped data, the splash counts down, the main window opens,
#     "start" starts a run, and "quit" ends the program and removes dim.csv;
#  2. with planets.csv missing, start-up ends with an error message box and
#     a clean exit code, not a crash.
# Usage: e2e.sh <program folder> <data folder>
set -uo pipefail
bin_dir=$(cd "$1" && pwd)
data_dir=$(cd "$2" && pwd)

fail() { echo "FAIL: $*"; exit 1; }
for tool in Xvfb xdotool import compare iconv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done

. "$(dirname "$0")/../../scripts/xvfb-session.sh"
start_xvfb || fail "Xvfb did not start"
unset PLAVORIA_ELEMENTS_URL

# Waits until a visible window whose title is exactly $1 exists; prints its id.
wait_window() {
  local title=$1 seconds=$2 id
  for _ in $(seq $((seconds * 10))); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | tail -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits for the main window: titled Plavoria and 888 pixels wide.
wait_main_window() {
  local id
  for _ in $(seq $(($1 * 10))); do
    for id in $(xdotool search --onlyvisible --name '^Plavoria$' 2>/dev/null); do
      if xdotool getwindowgeometry "$id" | grep -q 'Geometry: 888x'; then echo "$id"; return 0; fi
    done
    sleep 0.1
  done
  return 1
}

click() {  # window, x, y (window pixels)
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

new_workdir() {
  local w="$scratch/$1"
  mkdir -p "$w/images"
  cp "$data_dir/planets.csv" "$data_dir/ast_com.csv" "$data_dir/stars.csv" "$w/"
  cp "$data_dir"/images/*.jpg "$w/images/" 2>/dev/null
  echo "$w"
}

# ---- 1. a normal session ---------------------------------------------------
work=$(new_workdir session)
# The update information names this version and an element date older than
# the catalogue, so no message interrupts the start.
printf '"Plavoria","1.0"\r\n"潜在的危険小惑星の軌道要素","2000/1/1"\r\n' | iconv -f UTF-8 -t CP932 >"$scratch/dim-source.csv"
export PLAVORIA_UPDATE_URL="$scratch/dim-source.csv"
(cd "$work" && exec "$bin_dir/plavorix") &
app_pid=$!

wait_window Plavoria 10 >/dev/null || fail "no splash window"
echo "splash shown"
# The fetch tool started with the program writes dim.csv during the
# splash's countdown; the update check at its end reads and removes it.
for _ in $(seq 90); do [ -e "$work/dim.csv" ] && break; sleep 0.1; done
[ -e "$work/dim.csv" ] || fail "dim.csv was never fetched during the splash"
echo "dim.csv fetched"
main=$(wait_main_window 25) || fail "main window did not open after the splash"
echo "main window shown"
[ -e "$work/dim.csv" ] && fail "dim.csv was not removed by the update check"

# The date and time label of the main window (lblDT, 505 × 20 at 8, 516).
date_area() { import -window "$main" -crop 505x20+8+516 +repage "$1"; }
differs() {  # two pictures; true when more than a few pixels differ
  local n
  n=$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1)
  [ "${n:-0}" -gt 5 ]
}
date_area "$scratch/date0.png"
click "$main" 562 525   # start: a real-time run, one tick a second
sleep 1.5
date_area "$scratch/date1.png"
differs "$scratch/date0.png" "$scratch/date1.png" || fail "start showed no simulated time"
sleep 2.5
date_area "$scratch/date2.png"
differs "$scratch/date1.png" "$scratch/date2.png" || fail "the simulated time did not advance"
echo "run started: the simulated time advances"

printf 'x,y\r\n' >"$work/dim.csv"
click "$main" 838 555   # quit
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "quit did not end the program"
wait "$app_pid"; status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "quit ended with status $status"
[ -e "$work/dim.csv" ] && fail "quit left dim.csv behind"
echo "quit ended the program and removed dim.csv"

# ---- 2. a missing data file ------------------------------------------------
work=$(new_workdir missing)
rm "$work/planets.csv"
(cd "$work" && exec "$bin_dir/plavorix") &
app_pid=$!
box=$(wait_window error 10) || fail "no error message for a missing planets.csv"
kill -0 "$app_pid" 2>/dev/null || fail "the program did not wait for the message"
xdotool windowfocus "$box" 2>/dev/null; xdotool key Return
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  # Fall back to a click on the box's only button.
  geometry=$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
  set -- $geometry
  click "$box" $(( $1 - 50 )) $(( $2 - 25 ))
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
fi
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after the error message"
wait "$app_pid"; status=$?
app_pid=""
[ "$status" -ge 128 ] && fail "the program crashed (status $status)"
[ "$status" -ne 0 ] || fail "a failed start-up ended with status 0"
echo "missing planets.csv: error message, exit status $status"

echo "e2e: 2 passed, 0 failed"
