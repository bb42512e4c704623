#!/usr/bin/env bash
# The help page from an awkward folder: the game and its page in a folder named
# "sp ace ü #1%41?x", the credits line clicked; the opener gets a percent-encoded address that
# names exactly that page. A double click opens it once, and so do 200 clicks in a second. A
# press on the line that moves the pointer drags the window, without a window manager, and
# opens nothing. Without an opener on the machine, a click says so on standard error.
# Usage: help-page.sh <path of glumpo> <path of how-to-play.html>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool
failure_prefix=help-page
. "$here/window-checks.sh"

start_xvfb
folder="$e2e_dir/sp ace ü #1%41?x"
mkdir -p "$folder" "$e2e_dir/bin"
cp "$1" "$folder/glumpo"
cp "$2" "$folder/how-to-play.html"
# What it reads at start-up, so that it names no missing file.
cp "$(dirname "$1")"/glumpopics.jpg "$(dirname "$1")"/glumpo-*.png "$folder/"
glumpo="$folder/glumpo"
cat >"$e2e_dir/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$1" >>"$e2e_dir/opened"
FAKE
chmod +x "$e2e_dir/bin/xdg-open"
export PATH="$e2e_dir/bin:$PATH"
start_game

opened() { [ -s "$e2e_dir/opened" ] && wc -l <"$e2e_dir/opened" || echo 0; }
wait_opened() {  # count: waits up to 3 s for that many opens
  for _ in $(seq 30); do
    [ "$(opened)" -ge "$1" ] && return
    sleep 0.1
  done
}

# The credits line, frame (126..395, 288..317).
xdotool mousemove --window "$wid" 260 303 click --repeat 2 --delay 80 1
wait_opened 1
sleep 1.2
[ "$(opened)" = 1 ] || fail "a double click opened $(opened) pages"
address=$(head -n 1 "$e2e_dir/opened" 2>/dev/null)
expected="file://$(printf '%s' "$folder" | sed 's/%/%25/g; s/ /%20/g; s/#/%23/g; s/?/%3F/g; s/ü/%C3%BC/g')/how-to-play.html"
[ "$address" = "$expected" ] || fail "the opener got '$address', not '$expected'"
# Decoded, the address names the page itself.
path=$(printf '%b' "$(printf '%s' "${address#file://}" | sed 's/%\([0-9A-F][0-9A-F]\)/\\x\1/g')")
cmp -s "$path" "$folder/how-to-play.html" || fail "the address does not name the help page: $path"

xdotool click --repeat 200 --delay 5 1
wait_opened 2
sleep 1.2
[ "$(opened)" = 2 ] || fail "200 clicks in a second opened $(($(opened) - 1)) pages"

# A drag that starts on the line: the window follows the pointer, no page opens.
sleep 1.2
position() { xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y)=' | tr '\n' ' '; }
before=$(position)
xdotool mousemove --window "$wid" 260 303 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove_relative -- 8 -5
  sleep 0.02
done
xdotool mouseup 1
sleep 0.5
after=$(position)
bx=$(echo "$before" | sed 's/.*X=\([0-9-]*\).*/\1/'); by=$(echo "$before" | sed 's/.*Y=\([0-9-]*\).*/\1/')
ax=$(echo "$after" | sed 's/.*X=\([0-9-]*\).*/\1/'); ay=$(echo "$after" | sed 's/.*Y=\([0-9-]*\).*/\1/')
[ "$((ax - bx))" = 80 ] && [ "$((ay - by))" = -50 ] ||
  fail "dragged by (80, -50), the window moved from $before to $after"
[ "$(opened)" = 2 ] || fail "a drag opened the page"

expect_clean_exit_after_esc

# No opener on the machine: a click says so, in one line on standard error, once per burst.
mkdir -p "$e2e_dir/no-opener"
env --default-signal=INT PATH="$e2e_dir/no-opener" "$glumpo" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
xdotool mousemove --window "$wid" 260 303 click --repeat 2 --delay 80 1
sleep 0.5
[ "$(wc -l <"$e2e_dir/stderr")" = 1 ] && grep -q '^glumpo: cannot open file://.*how-to-play.html: no xdg-open' "$e2e_dir/stderr" ||
  fail "without an opener the click said: '$(cat "$e2e_dir/stderr")'"
xdotool key --window "$wid" Escape 2>/dev/null
expect_exit_within_a_second "Esc without an opener"

[ "$failures" -eq 0 ] && echo "help page: one encoded address per burst of clicks; a drag moves the window; no opener is said"
[ "$failures" -eq 0 ]
