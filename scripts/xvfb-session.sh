# Sourced by the scripts that drive the real program on a virtual X display.
# Makes a scratch folder ($scratch), starts Xvfb on a free display of
# 1280×1024 or $XVFB_SCREEN (e.g. 3200x1800x24; not reset when a program
# leaves, so the next one can connect at once), exports DISPLAY,
# QT_QPA_PLATFORM=xcb and a settings folder of its own (XDG_CONFIG_HOME),
# and on exit ends the program ($app_pid, when set), the X server and
# removes the scratch folder.
# Returns non-zero when Xvfb did not start.
scratch=$(mktemp -d)
xvfb_pid=""
app_pid=""
xvfb_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap xvfb_cleanup EXIT

start_xvfb() {
  Xvfb -displayfd 5 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 5>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || return 1
  export DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb
  # The program keeps its settings in a folder of the session's own, so every
  # run starts as a first start and nothing of the user's is touched.
  export XDG_CONFIG_HOME="$scratch/config"
}
