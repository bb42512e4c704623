#!/usr/bin/env bash
# A key storm on the real game in a private Xvfb without a window manager: about 1000 random key
# presses a second, F11, Alt+Enter and F10 among them (Esc never), then SIGTERM, SIGINT and SIGHUP
# in turn while the storm goes on. Each must end the game with status 0. Prints how long each
# signal took to end it and the resident memory before and after the storm; asserts no time.
# Usage: storm.sh <path of glumpo> [seconds of storm before each signal, default 2]
set -u
glumpo=$1
seconds=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xvfb-session.sh"
require_tools Xvfb xdotool shuf
failure_prefix=storm
. "$here/../e2e/window-checks.sh"

# Every key the game or the backend looks at, and some it does not; no Escape.
keys=(F11 F10 alt+Return Return 5 1 2 e s p m Left Right Up Down a z 0 9 space KP_5 F1 shift+5)

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

storm() {  # until the file $1 exists: batches of 100 random keys, ten batches a second
  local stop=$1
  while [ ! -e "$stop" ]; do
    # shellcheck disable=SC2046
    xdotool key --delay 0 $(shuf -r -n 100 -e "${keys[@]}") 2>/dev/null
    sleep 0.07
  done
}

start_xvfb
for signal in TERM INT HUP; do
  start_game
  sleep 0.5
  before=$(rss_kb "$app_pid")
  rm -f "$e2e_dir/stop"
  storm "$e2e_dir/stop" &
  storm_pid=$!
  sleep "$seconds"
  after=$(rss_kb "$app_pid")
  sent=$(date +%s%N)
  kill -"$signal" "$app_pid"
  # The program must end; a minute is far beyond anything but a hang.
  for _ in $(seq 600); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.01
  done
  ended=$(date +%s%N)
  touch "$e2e_dir/stop"
  wait "$storm_pid" 2>/dev/null
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "SIG$signal: still running 60 s after the signal, under the storm"
    kill -KILL "$app_pid"
    wait "$app_pid" 2>/dev/null
  else
    wait "$app_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status"
    echo "SIG$signal after ${seconds} s of storm: ended in $(((ended - sent) / 1000000)) ms;" \
      "resident memory ${before:-?} kB before the storm, ${after:-?} kB after"
  fi
  app_pid=
  [ -s "$e2e_dir/stderr" ] && fail "SIG$signal: wrote to standard error: $(head -c 300 "$e2e_dir/stderr")"
done

[ "$failures" -eq 0 ] && echo "key storm: every signal ended the game"
[ "$failures" -eq 0 ]
