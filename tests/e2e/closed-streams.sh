#!/usr/bin/env bash
# Started with standard input, output and error closed (`glumpo <&- >&- 2>&-`, as some launchers
# start programs), or standard error alone, the game fills descriptors 0-2 with /dev/null before
# anything else can take them: its window comes, and Esc ends it cleanly. Were the X connection
# descriptor 2, the first library message to standard error (here fontconfig's warning about an
# unknown element) would go into the X stream and hang the game.
# Usage: closed-streams.sh <path of glumpo>
set -u
glumpo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool

failure_prefix=closed-streams
. "$here/window-checks.sh"
start_xvfb

# A font setting that makes fontconfig warn on standard error whenever it reads it.
cat >"$e2e_dir/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include>/etc/fonts/fonts.conf</include>
  <glumpo-test-unknown-element/>
</fontconfig>
CONF
# All three closed, and standard error alone (then the X connection itself would take 2).
run() {  # what is closed: 0-2 or 2
  local closed=$1 fd target
  if [ "$closed" = 0-2 ]; then
    env --default-signal=INT "$glumpo" <&- >&- 2>&- &
  else
    env --default-signal=INT "$glumpo" </dev/null >/dev/null 2>&- &
  fi
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    fail "$closed closed: no window named Glumpo within 10 s"
    kill "$app_pid" 2>/dev/null
    app_pid=
    return
  fi
  for fd in 0 1 2; do
    target=$(readlink "/proc/$app_pid/fd/$fd" 2>/dev/null)
    case $closed:$fd in
      0-2:*|2:2) [ "$target" = /dev/null ] || fail "$closed closed: descriptor $fd is ${target:-closed}, not /dev/null" ;;
    esac
  done
  # A game stuck in the X library would not end; a clean one ends within a second.
  local pid=$app_pid
  xdotool key --window "$wid" Escape 2>/dev/null
  expect_exit_within_a_second "Esc with $closed closed at start"
  kill "$pid" 2>/dev/null  # a hung one
  # The window is gone with the game.
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^Glumpo$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}
export FONTCONFIG_FILE="$e2e_dir/fonts.conf"
run 0-2
run 2

[ "$failures" -eq 0 ] && echo "closed streams: /dev/null in the gaps, the window came, Esc ended it cleanly, both times"
[ "$failures" -eq 0 ]
