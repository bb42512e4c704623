#!/usr/bin/env bash
# A game recorded in the real window and watched again: the game under --record, driven by
# xdotool (a coin, a start, arrows held and changed, a pause, then played to game over and left
# with Esc); the headless replay of the recording plays the whole game; --watch shows it in a
# window named as a replay, where the watcher's coin and start change nothing, and ends on the
# same score rows as the live window showed at its end.
# Usage: replay.sh <path of glumpo> <path of glumpo-replay> [where to keep the recording]
set -u
glumpo=$1 replay=$2 keep=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od cmp

failure_prefix=replay
. "$here/window-checks.sh"

start_window() {  # window name, then the game's arguments
  local name=$1
  shift
  env --default-signal=INT "$glumpo" "$@" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name "$name" 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    echo "FAIL: no window named $name within 10 s"
    cat "$e2e_dir/stderr"
    exit 1
  fi
}
hold() {
  xdotool keydown --window "$wid" "$1"
  sleep "$2"
  xdotool keyup --window "$wid" "$1"
}
# The attract title's yellow (about 1200 pixels), more than the muncher passing shows.
title_shows() { [ "$(count_exact "$1" 38 256 479 285 255 255 0)" -gt 900 ]; }
wait_for_title() {  # file seconds
  local i
  for i in $(seq $(($2 * 5))); do
    shot "$1"
    title_shows "$1" && return 0
    sleep 0.2
  done
  return 1
}
# The score rows left of the margin, where a watch shows its mark.
score_rows() { convert "$1" -crop 487x49+0+4 +repage -depth 8 rgb:- | od -An -v -tx1 | md5sum; }

start_xvfb
recording="$e2e_dir/window.replay"
start_window '^Glumpo$' --record "$recording"
wait_for_title "$e2e_dir/attract.png" 10 || fail "no attract screen"
xdotool key --window "$wid" 5
sleep 0.3
xdotool key --window "$wid" 1
sleep 6.5
for key in Up Left Down Right Up Left; do
  hold "$key" 0.4
done
# P is polled too: each press is held until the game has looked.
hold p 0.1
sleep 1
hold p 0.1
hold Right 1.5
# Without keys the muncher is soon caught, life after life, and the attract screen returns.
live="$e2e_dir/live-end.png"
sleep 5
wait_for_title "$live" 120 || { fail "no game over within two minutes"; keep_for_inspection "$live"; }
sleep 1
shot "$live"
expect_clean_exit_after_esc
bytes=$(stat -c %s "$recording" 2>/dev/null || echo 0)
echo "recording: $bytes bytes"
[ -n "$keep" ] && cp "$recording" "$keep" && cp "$e2e_dir"/*.png "$(dirname "$keep")/"

# The headless replay plays the recorded game to its end, twice the same.
summary=$("$replay" "$recording" --folder "$(dirname "$glumpo")" --out "$e2e_dir/a" 2>&1) ||
  fail "the replay tool refused the recording: $summary"
echo "replayed: $summary"
grep -q '^players 1, ' <<< "$summary" || fail "the replay is not of a one-player game: $summary"
grep -q 'ended early' <<< "$summary" && fail "the recording of a closed game ends early"
"$replay" "$recording" --folder "$(dirname "$glumpo")" --out "$e2e_dir/b" > /dev/null 2>&1
cmp -s "$e2e_dir/a/state.jsonl" "$e2e_dir/b/state.jsonl" || fail "two replays of the recording differ"
# The last pass of the game is the catch that takes its last life.
tail -1 "$e2e_dir/a/state.jsonl" | grep '"end":"caught"' | grep -q '"Lives":1,' ||
  fail "the replayed game does not end on the last life caught"

# Watching: the window says it is a replay; the watcher's coin and start do nothing.
start_window '^Glumpo \(replay\)$' --watch "$recording"
sleep 1
xdotool key --window "$wid" 5 2 2>/dev/null
watched="$e2e_dir/watch-end.png"
sleep 10
wait_for_title "$watched" 150 || { fail "the watch did not return to the attract screen"; keep_for_inspection "$watched"; }
# The recorded Esc ends the game; the window keeps its last picture until the watcher leaves.
for i in $(seq 100); do
  grep -q . "$e2e_dir/stderr" && break
  sleep 0.2
  [ "$i" -gt 20 ] && break
done
sleep 3
kill -0 "$app_pid" 2>/dev/null || fail "the watch closed its window by itself"
shot "$watched"
if [ "$(score_rows "$live")" != "$(score_rows "$watched")" ]; then
  fail "the watch ends on other score rows than the live game"
  keep_for_inspection "$live"
  keep_for_inspection "$watched"
fi
expect_clean_exit_after_esc

[ "$failures" -eq 0 ] && echo "replay: all checks passed"
[ "$failures" -eq 0 ]
