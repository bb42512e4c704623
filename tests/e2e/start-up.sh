#!/usr/bin/env bash
# What the real game says when its start goes wrong, in a private Xvfb: a display that takes the
# connection and never answers (the X server stopped) ends the start after the deadline with one
# line naming it; with 4 descriptors the game cannot open its window and says so, not "no
# display"; with 8 it plays and names, once each, the files it could not open, with the reason.
# Usage: start-up.sh <path of glumpo>
set -u
glumpo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool
failure_prefix=start-up
. "$here/window-checks.sh"

start_xvfb
export SDL_AUDIODRIVER=dummy

# Runs the game with only standard input, output and error open (a test runner may leave others
# to its children) and at most $1 descriptors.
with_descriptors() {
  local limit=$1 fd
  shift
  for fd in $(ls /proc/$BASHPID/fd); do
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  ulimit -n "$limit" && exec "$@"
}

# A stopped server: the kernel still takes the connection, nobody answers it.
kill -STOP "$xvfb_pid"
begun=$(date +%s%N)
timeout 20 "$glumpo" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr"
status=$?
kill -CONT "$xvfb_pid"
echo "a display that never answers: status $status after $((($(date +%s%N) - begun) / 1000000)) ms"
[ "$status" -eq 1 ] || fail "a display that never answers: status $status, not 1"
[ "$(cat "$e2e_dir/stderr")" = "glumpo: cannot open a window: the display $DISPLAY did not answer within 5 s" ] ||
  fail "a display that never answers: standard error says: $(head -c 300 "$e2e_dir/stderr")"

# Four descriptors: standard input, output and error, and one connection of the two SDL holds.
(with_descriptors 4 "$glumpo") >"$e2e_dir/stdout" 2>"$e2e_dir/stderr"
status=$?
[ "$status" -eq 1 ] || fail "with 4 descriptors: status $status, not 1"
[ "$(wc -l <"$e2e_dir/stderr")" -eq 1 ] && grep -q 'cannot open a window: Too many open files' "$e2e_dir/stderr" ||
  fail "with 4 descriptors, standard error says: $(head -c 300 "$e2e_dir/stderr")"
grep -q 'no display' "$e2e_dir/stderr" && fail "with 4 descriptors the game blames the display"

# Eight: the window opens, the fonts and artwork do not all.
(with_descriptors 8 "$glumpo") >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "with 8 descriptors no window opened: $(head -c 300 "$e2e_dir/stderr")"
sleep 1
kill -TERM "$app_pid"
expect_exit_within_a_second "SIGTERM with 8 descriptors"
grep -qx 'glumpo: glumpopics.jpg: Too many open files' "$e2e_dir/stderr" ||
  fail "with 8 descriptors the sprite sheet is not named: $(head -c 500 "$e2e_dir/stderr")"
odd=$(grep -v '^glumpo: [^:]*: Too many open files$' "$e2e_dir/stderr")
[ -z "$odd" ] || fail "with 8 descriptors, other lines: $odd"
twice=$(sort "$e2e_dir/stderr" | uniq -d)
[ -z "$twice" ] || fail "with 8 descriptors, named more than once: $twice"

[ "$failures" -eq 0 ] && echo "start-up: the deadline and the descriptor limit are named"
[ "$failures" -eq 0 ]
