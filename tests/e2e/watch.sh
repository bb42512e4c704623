#!/usr/bin/env bash
# A replay watched like a video in the real window: Space pauses and the frame holds; Home, Right
# and Left land on the frames the headless replay (--shot) gives at 0, 10 and 20 s, left of the
# margin where the mark shows; from 10 s before the end each speed reaches the end in its share
# of the time; and in a long recording Home and Esc act while a jump back still runs.
# Usage: watch.sh <path of glumpo> <path of glumpo-replay>
set -u
glumpo=$1 replay=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od cmp

failure_prefix=watch
. "$here/window-checks.sh"

folder=$(dirname "$glumpo")
script=$here/../../tools/replay/scripts/screenshot.txt

start_watch() {  # recording
  : > "$e2e_dir/stderr"
  env --default-signal=INT "$glumpo" --watch "$1" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  app_pid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Glumpo \(replay\)$' 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    echo "FAIL: no replay window within 20 s"
    cat "$e2e_dir/stderr"
    exit 1
  fi
}
key() { xdotool key --window "$wid" "$@"; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
# Whether the arithmetic comparison $1 holds.
holds() { awk "BEGIN { exit !($1) }"; }
# The play field and everything else left of the margin, as bytes.
field() { convert "$1" -crop 487x600+0+0 +repage -depth 8 rgb:- | md5sum; }
# Waits until the window left of the margin shows the picture of $1; fails after $2 seconds.
shows_within() {  # picture seconds name
  local want i
  want=$(field "$1")
  for i in $(seq $(($2 * 10))); do
    shot "$e2e_dir/now.png"
    [ "$(field "$e2e_dir/now.png")" = "$want" ] && return 0
    sleep 0.1
  done
  fail "the window does not show the frame at $3"
  keep_for_inspection "$e2e_dir/now.png"
  return 1
}
# The number of times the watch has said the recording ended early.
ends() { grep -c "ended early" "$e2e_dir/stderr"; }
wait_for_end() {  # count seconds: waits for the count-th end; prints the seconds it took
  local start i
  start=$(now)
  for i in $(seq $(($2 * 50))); do
    [ "$(ends)" -ge "$1" ] && { since "$start"; return 0; }
    sleep 0.02
  done
  echo never
}
# Within 15 % and a third of a second of the share.
about() { holds "$1 >= $2 * 0.85 - 0.35 && $1 <= $2 * 1.15 + 0.35"; }

start_xvfb
# A recording cut short of its end, so the watch says when it gets there.
"$replay" "$script" --bot --until 31000 --folder "$folder" --record "$e2e_dir/whole.replay" \
  --out "$e2e_dir/recorded" > /dev/null || { echo "FAIL: no recording"; exit 1; }
size=$(stat -c %s "$e2e_dir/whole.replay")
head -c $((size - 1)) "$e2e_dir/whole.replay" > "$e2e_dir/cut.replay"
"$replay" "$e2e_dir/cut.replay" --folder "$folder" --out "$e2e_dir/shots" --shot 0 --shot 10000 \
  --shot 20000 > /dev/null 2>&1
last=$(tail -1 "$e2e_dir/shots/state.jsonl" | sed 's/.*"ms":\([0-9]*\).*/\1/')
length=$(awk -v ms="$last" 'BEGIN { print ms / 1000 }')
echo "the recording: $size bytes, cut to end at $last ms"

start_watch "$e2e_dir/cut.replay"
sleep 1
key space
sleep 0.2
shot "$e2e_dir/paused.png"
sleep 1
shot "$e2e_dir/paused-later.png"
cmp -s "$e2e_dir/paused.png" "$e2e_dir/paused-later.png" || fail "the paused frame changed"
# The mark in the margin: its amber (red high, green middling, blue low), and none left of it.
amber() {  # file x0 x1
  pixels "$1" "$2" 0 "$3" 599 |
    awk '$3 > 120 && $4 > 0.6 * $3 && $4 < 0.85 * $3 && $5 < 0.4 * $3 { n++ } END { print n + 0 }'
}
marked=$(amber "$e2e_dir/paused.png" 488 526)
[ "$marked" -gt 50 ] && echo "ok   the mark shows in the margin ($marked pixels)" ||
  { fail "no mark in the margin ($marked pixels)"; keep_for_inspection "$e2e_dir/paused.png"; }
key Home
shows_within "$e2e_dir/shots/shot-0.png" 3 "0 s (Home)" && echo "ok   Home shows the start"
key Right
shows_within "$e2e_dir/shots/shot-10000.png" 3 "10 s" && echo "ok   Right lands on 10 s"
sleep 1
shot "$e2e_dir/held.png"
[ "$(field "$e2e_dir/held.png")" = "$(field "$e2e_dir/shots/shot-10000.png")" ] ||
  fail "the frame did not hold after the jump"
key Right
shows_within "$e2e_dir/shots/shot-20000.png" 3 "20 s" && echo "ok   Right again lands on 20 s"
key Left
shows_within "$e2e_dir/shots/shot-10000.png" 3 "10 s after Left" && echo "ok   Left lands on 10 s again"

# Playing on: at 1x from 20 s to the end, then from 10 s before it at 2x, 4x and 8x.
key Right
shows_within "$e2e_dir/shots/shot-20000.png" 3 "20 s" > /dev/null
key space
took=$(wait_for_end 1 60)
share=$(awk -v l="$length" 'BEGIN { print l - 20 }')
if [ "$took" != never ] && about "$took" "$share"; then
  echo "ok   1x: the last $(printf %.1f "$share") s took $(printf %.2f "$took") s"
else
  fail "1x: the last $(printf %.1f "$share") s took $took s"
fi
n=1
for speed in 2 4 8; do
  key Up
  key Left
  n=$((n + 1))
  took=$(wait_for_end $n 30)
  share=$(awk -v s="$speed" 'BEGIN { print 10 / s }')
  if [ "$took" != never ] && about "$took" "$share"; then
    echo "ok   ${speed}x: the last 10 s took $(printf %.2f "$took") s"
  else
    fail "${speed}x: the last 10 s took $took s, against $(printf %.2f "$share") s"
  fi
done
key Escape 2>/dev/null
expect_exit_within_a_second Esc
grep -v "ended early" "$e2e_dir/stderr" | grep . && fail "said more than its ends"

# A long recording: a jump back to near its end replays most of it, long enough to press keys in.
"$replay" "$here/../web/scripts/bot-normal.txt" --bot --until 1200000 --folder "$folder" \
  --record "$e2e_dir/long.replay" --out "$e2e_dir/long" > /dev/null || fail "no long recording"
"$replay" "$e2e_dir/long.replay" --folder "$folder" --out "$e2e_dir/long" --shot 0 --until 1000 \
  > /dev/null 2>&1
start_watch "$e2e_dir/long.replay"
key space
sleep 0.2
key --repeat 121 --delay 2 Right  # to the end, a jump at a time
sleep 3
shot "$e2e_dir/end.png"
start=$(now)
key Left
for i in $(seq 100); do
  shot "$e2e_dir/now.png"
  [ "$(field "$e2e_dir/now.png")" != "$(field "$e2e_dir/end.png")" ] && break
  sleep 0.05
done
seek=$(since "$start")
echo "     (a jump back from the end of 20 minutes took $(printf %.2f "$seek") s here)"
key Right
sleep 1
start=$(now)
key Left
sleep 0.1
key Home
shows_within "$e2e_dir/long/shot-0.png" 3 "0 s (Home during a jump)"
home=$(since "$start")
if holds "$home < $seek * 0.8"; then
  echo "ok   Home during a jump back: the start after $(printf %.2f "$home") s"
else
  fail "Home did not act during the jump: $home s, a whole jump takes $seek s"
fi
key --repeat 121 --delay 2 Right
sleep 3
start=$(now)
key Left
sleep 0.1
key Escape
for i in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.02
done
esc=$(since "$start")
if kill -0 "$app_pid" 2>/dev/null; then
  fail "Esc during a jump did not end the watch"
elif holds "$esc < $seek * 0.8"; then
  echo "ok   Esc during a jump back: ended after $(printf %.2f "$esc") s"
else
  fail "Esc did not act during the jump: $esc s, a whole jump takes $seek s"
fi

[ "$failures" -eq 0 ] && echo "watch: all checks passed"
[ "$failures" -eq 0 ]
