#!/usr/bin/env bash
# A burst of display keys without a window manager: "F10 F11 F11" four times at 50 ms spacing
# must end as the keys one by one would, in the window at the second of its three sizes (1x, 2x,
# the height-filling zoom), at the corner it was moved to before.
# Usage: display-burst.sh <path of glumpo>
set -u
glumpo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool
failure_prefix=display-burst
. "$here/window-checks.sh"

start_xvfb 2560x1440x24
start_game
sleep 0.5
xdotool windowmove --sync "$wid" 300 50 2>/dev/null
for _ in 1 2 3 4; do
  for key in F10 F11 F11; do
    xdotool key --window "$wid" "$key"
    sleep 0.05
  done
done
geometry() { xdotool getwindowgeometry --shell "$wid" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' '; }
for _ in $(seq 30); do
  [ "$(geometry)" = "WIDTH=1054 HEIGHT=1200 " ] && break
  sleep 0.1
done
[ "$(geometry)" = "WIDTH=1054 HEIGHT=1200 " ] ||
  fail "after four F10 F11 F11 the window is $(geometry), not 2x (1054 x 1200)"
[ "$(position)" = "300 50" ] || fail "after four F10 F11 F11 the window stands at ($(position)), not at (300 50)"
expect_clean_exit_after_esc
[ "$failures" -eq 0 ] && echo "display burst: ends as its keys one by one"
[ "$failures" -eq 0 ]
