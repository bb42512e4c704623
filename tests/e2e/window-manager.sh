#!/usr/bin/env bash
# The real game under a window manager (openbox): a press that moves drags the borderless
# window; another window taking the focus holds the game, dimmed and still (and repainted so when
# uncovered), until the focus returns; SIGTERM ends a held game at once.
# Usage: window-manager.sh <path of glumpo> [folder for the screenshots]
set -u
glumpo=$1
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od openbox xmessage xprop
failure_prefix=window-manager
. "$here/window-checks.sh"

start_xvfb 1280x1024x24
openbox --sm-disable >"$e2e_dir/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xdotool mousemove 0 0
start_game
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.5

yellow() { count_exact "$1" 38 256 479 285 255 255 0; }
dim_yellow() { count_exact "$1" 38 256 479 285 127 127 0; }
maker_hash() { pixels "$1" 38 496 479 520 | md5sum | cut -d' ' -f1; }

# The drag: the window follows the pointer by what it moved, to the last step (SDL drops a motion
# that leaves the pointer where it was in the window, as a window that just moved with it does).
drag() {  # steps dx dy: a press, then that many moves of (dx, dy), then the release
  local steps=$1 dx=$2 dy=$3 bx by ax ay
  read -r bx by <<<"$(position)"
  xdotool mousemove --window "$wid" 300 150 mousedown 1
  for _ in $(seq "$steps"); do
    xdotool mousemove_relative -- "$dx" "$dy"
    sleep 0.02
  done
  xdotool mouseup 1
  sleep 0.5
  read -r ax ay <<<"$(position)"
  [ "$((ax - bx))" = $((steps * dx)) ] && [ "$((ay - by))" = $((steps * dy)) ] ||
    fail "dragged $steps x ($dx, $dy), the window went from ($bx, $by) to ($ax, $ay)"
}
drag 10 -6 7
drag 8 5 0
drag 8 0 -5

# Another window takes the focus: the game holds, its last frame dimmed.
xmessage -geometry +0+0 "another window" >/dev/null 2>&1 &
other_pid=$!
other=$(timeout 5 xdotool search --sync --onlyvisible --class Xmessage 2>/dev/null | head -n 1)
xdotool windowactivate --sync "$other" 2>/dev/null
sleep 0.6
shot "$e2e_dir/held1.png"
sleep 0.5
shot "$e2e_dir/held2.png"
[ "$(yellow "$e2e_dir/held1.png")" = 0 ] && [ "$(dim_yellow "$e2e_dir/held1.png")" -gt 20 ] ||
  { fail "away from the focus, the title is not dimmed"; keep_for_inspection "$e2e_dir/held1.png"; }
# The maker's label changes its colour every 100 ms while the game runs; held, it stands still.
[ "$(maker_hash "$e2e_dir/held1.png")" = "$(maker_hash "$e2e_dir/held2.png")" ] ||
  fail "away from the focus, the maker's label still cycles"

# Held, the game sleeps until an event comes: a second with hardly a wake-up (a sleep in 10 ms
# slices woke it about 100 times).
wakeups() { cat /proc/"$app_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
w0=$(wakeups)
sleep 1
w1=$(wakeups)
echo "held: $((w1 - w0)) wake-ups in a second"
[ $((w1 - w0)) -lt 20 ] || fail "held, the game woke $((w1 - w0)) times in a second"

# Covered and uncovered while held, the window is repainted from its last frame, still dimmed.
read -r gx gy <<<"$(position)"
xdotool windowmove --sync "$other" $((gx + 150)) $((gy + 250)) 2>/dev/null
sleep 0.3
xdotool windowmove --sync "$other" 0 0 2>/dev/null
sleep 0.5
shot "$e2e_dir/held3.png"
[ "$(pixels "$e2e_dir/held3.png" 0 0 526 599 | md5sum)" = "$(pixels "$e2e_dir/held1.png" 0 0 526 599 | md5sum)" ] ||
  { fail "held and exposed, the window does not show its dimmed last frame"; keep_for_inspection "$e2e_dir/held3.png"; }

# The focus comes back: lit again, and running.
xdotool windowactivate --sync "$wid" 2>/dev/null
sleep 0.6
shot "$e2e_dir/back1.png"
sleep 0.5
shot "$e2e_dir/back2.png"
[ "$(yellow "$e2e_dir/back1.png")" -gt 20 ] ||
  { fail "with the focus back, the title is not lit"; keep_for_inspection "$e2e_dir/back1.png"; }
[ "$(maker_hash "$e2e_dir/back1.png")" != "$(maker_hash "$e2e_dir/back2.png")" ] ||
  fail "with the focus back, the maker's label does not cycle"

# Held again, SIGTERM ends it at once.
xdotool windowactivate --sync "$other" 2>/dev/null
sleep 0.6
kill -TERM "$app_pid"
expect_exit_within_a_second "SIGTERM while held"
kill "$other_pid" 2>/dev/null
if [ -n "$keep" ]; then
  mkdir -p "$keep" && cp "$e2e_dir"/{held1,back1}.png "$keep"/ 2>/dev/null
fi

[ "$failures" -eq 0 ] && echo "window manager: drag, hold and signal all checked"
[ "$failures" -eq 0 ]
