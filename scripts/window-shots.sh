# Sourced after scripts/xvfb-session.sh by the scripts that take pictures of
# the real program: finding its windows, clicking them and grabbing them with
# xdotool and ImageMagick. The caller sets bin_dir (the program's folder) and
# out_dir (where the PNGs go); scale (device pixels per window pixel, default
# 1) turns the designed window coordinates given to click into screen ones.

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
  xdotool windowraise "$1"; sleep 0.4
  import -window "$1" "$scratch/shot.png"
  convert "$scratch/shot.png" -strip "$out_dir/$2.png"
  echo "  $2.png"
}
click() {  # window id, x, y in designed window pixels
  local s=${scale:-1}
  xdotool windowraise "$1"; sleep 0.2
  xdotool mousemove --window "$1" $(($2 * s)) $(($3 * s)) click 1; sleep 0.3
}
# The y of body row $1 (1..11) in the main window's body frame.
ybody() { echo $((36 + 20 * $1)); }
start_program() {  # working folder, then the program's arguments
  local work=$1
  shift
  (cd "$work" && exec "$bin_dir/plavorix" "$@") >/dev/null 2>&1 &
  app_pid=$!
}
stop_program() { kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; app_pid=""; }
new_workdir() {  # a fresh working folder named $1 with the program's data
  local w="$scratch/$1"
  mkdir -p "$w/images"
  cp "$bin_dir/planets.csv" "$bin_dir/ast_com.csv" "$bin_dir/stars.csv" "$w/"
  cp "$bin_dir"/images/* "$w/images/"
  echo "$w"
}
