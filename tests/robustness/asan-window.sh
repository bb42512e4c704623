#!/usr/bin/env bash
# The real window under AddressSanitizer in a private Xvfb: start-up, a coin, a game's start, a
# few seconds of play (its frames sent by the window's presenter thread, through full screen, a
# zoom and back), then Esc. It must end with status 0 and say nothing on standard error:
# no error and no leak beyond what lsan.supp names (memory libraries keep on purpose).
# Usage: asan-window.sh <path of an address-sanitized glumpo>
set -u
glumpo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/xvfb-session.sh"
require_tools Xvfb xdotool
failure_prefix=asan-window
. "$here/../e2e/window-checks.sh"

export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
start_xvfb
start_game
xdotool key --window "$wid" 5 1
sleep 3
xdotool key --window "$wid" Left
sleep 1
for key in F11 F11 F10 F10 F10; do
  xdotool key --window "$wid" "$key"
  sleep 0.4
done
expect_clean_exit_after_esc

[ "$failures" -eq 0 ] && echo "sanitized window: clean start, play and exit"
[ "$failures" -eq 0 ]
