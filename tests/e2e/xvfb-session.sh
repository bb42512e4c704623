# Sourced by the end-to-end tests: a private Xvfb server for one test, stopped when it ends.
# Skips the test (exit 77) when the tools are missing.

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# Starts Xvfb on a display number of its own choosing (-displayfd), so parallel runs never clash,
# and exports DISPLAY. Sets e2e_dir to a scratch folder removed at exit. $1: the screen
# (default 1024x768x24).
start_xvfb() {
  e2e_dir=$(mktemp -d "${TMPDIR:-/tmp}/glumpo-e2e.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$e2e_dir/display" 2>"$e2e_dir/xvfb.log" &
  xvfb_pid=$!
  trap 'stop_xvfb' EXIT
  local i
  for i in $(seq 200); do
    [ -s "$e2e_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$e2e_dir/display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$e2e_dir/xvfb.log"
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$e2e_dir/display")"
  # Nothing of the caller's desktop may leak in.
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER XAUTHORITY
}

stop_xvfb() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$e2e_dir"
}
