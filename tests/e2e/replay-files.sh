#!/usr/bin/env bash
# The real window on the files that end early and on a disk that fills: a recording of a header
# alone or of one answer ends the watch with one line and no window; one cut inside its answers or
# short of its last byte plays in the window as far as it goes, says so on one line, and the
# window stays until Esc. A game recorded under a file size limit goes on when the write fails:
# one line on standard error at once, the note in the window's black margin right of the play
# field (and nowhere else), at 1x and at the next size, and the file a shorter recording.
# Usage: replay-files.sh <path of glumpo> <path of glumpo-replay> <corpus of recordings>
set -u
glumpo=$1 replay=$2 corpus=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od

failure_prefix=replay-files
. "$here/window-checks.sh"

start_window() {  # the game's arguments
  env --default-signal=INT "$glumpo" "$@" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo' 2>/dev/null | head -n 1)
  [ -n "$wid" ] || fail "no window within 10 s for $*: $(cat "$e2e_dir/stderr")"
}
# Waits up to $2 seconds for standard error to hold the text $1.
said_within() {
  local i
  for i in $(seq $(($2 * 5))); do
    grep -q -- "$1" "$e2e_dir/stderr" && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
  done
  grep -q -- "$1" "$e2e_dir/stderr"
}
# Pixels of the note's amber (255, 192, 64) over black, at any coverage: the same hue, which
# none of the game's colours has (the orange ghost's is bluer).
count_amber() {  # file x0 y0 x1 y1
  pixels "$1" "$2" "$3" "$4" "$5" |
    awk '$3 > 60 && $4 > 0.70 * $3 && $4 < 0.80 * $3 && $5 > 0.17 * $3 && $5 < 0.29 * $3 { n++ }
         END { print n + 0 }'
}

start_xvfb
# A game recorded in a window, in blocks: cut inside one, and short of its last byte.
head -c 600 "$corpus/ok-window-blocks.replay" > "$e2e_dir/inside.replay"
size=$(stat -c %s "$corpus/ok-window-blocks.replay")
head -c $((size - 1)) "$corpus/ok-window-blocks.replay" > "$e2e_dir/last-byte.replay"

# No answers to show: one line, status 0, at once, without a window (in blocks and in format 1).
for file in ok-blocks-header-only ok-blocks-one-answer ok-header-only ok-one-answer; do
  timeout 10 "$glumpo" --watch "$corpus/$file.replay" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr"
  status=$?
  lines=$(wc -l < "$e2e_dir/stderr")
  if [ "$status" = 0 ] && [ "$lines" = 1 ] && grep -q "ended early" "$e2e_dir/stderr"; then
    echo "ok   $file: $(cat "$e2e_dir/stderr")"
  else
    fail "$file: status $status, said: $(cat "$e2e_dir/stderr")"
  fi
done

# Cut inside its answers, or short of its last byte: plays, says it ended early, holds.
for file in inside last-byte; do
  start_window --watch "$e2e_dir/$file.replay"
  if said_within "ended early" 60; then
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || fail "$file: the window closed by itself"
    # A recording outlives the artwork it was made with: that note may come beside the one line.
    [ "$(grep -vc 'recorded with other artwork' "$e2e_dir/stderr")" = 1 ] ||
      fail "$file: said more than one line: $(cat "$e2e_dir/stderr")"
    shot "$e2e_dir/$file.png"
    echo "ok   $file: $(cat "$e2e_dir/stderr")"
    : > "$e2e_dir/stderr"
    expect_clean_exit_after_esc
  else
    fail "$file: no word of its early end: $(cat "$e2e_dir/stderr")"
    kill "$app_pid" 2>/dev/null
  fi
done

# A disk that fills during the game: the recording stops, the game does not.
recording="$e2e_dir/full.replay"
(ulimit -f 1 && exec env --default-signal=INT "$glumpo" --record "$recording" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr") &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || { fail "no window to record"; exit 1; }
sleep 1
xdotool key --window "$wid" 5
sleep 0.3
xdotool key --window "$wid" 1
# Into play, then the pointer's moves, which are answers too, fill the kilobyte within seconds.
sleep 7
for i in $(seq 600); do
  grep -q '^glumpo' "$e2e_dir/stderr" && break
  xdotool mousemove --window "$wid" $((i * 37 % 520)) $((i * 53 % 590))
  sleep 0.02
done
if said_within "the recording stopped: File too large" 60; then
  echo "ok   told at once: $(grep "^glumpo" "$e2e_dir/stderr")"
  sleep 0.5
  shot "$e2e_dir/note.png"
  beside=$(count_amber "$e2e_dir/note.png" 488 0 526 599)
  over=$(count_amber "$e2e_dir/note.png" 0 0 486 599)
  [ "$beside" -gt 50 ] || { fail "no note in the margin ($beside pixels)"; keep_for_inspection "$e2e_dir/note.png"; }
  [ "$over" -eq 0 ] || { fail "the note reaches over the game ($over pixels)"; keep_for_inspection "$e2e_dir/note.png"; }
  # The game plays on: the picture left of the margin still changes (sprites in play, the
  # blinking game over, the attract screen's colour cycling), within two seconds.
  for i in $(seq 7); do
    shot "$e2e_dir/later.png"
    convert "$e2e_dir/later.png" -crop 487x600+0+0 +repage rgb:- | md5sum
    sleep 0.3
  done > "$e2e_dir/sums"
  [ "$(sort -u "$e2e_dir/sums" | wc -l)" -gt 1 ] || fail "the game stood still after the recording stopped"
  # The next size draws the note again, larger, in the larger margin.
  xdotool key --window "$wid" F10
  sleep 1
  shot "$e2e_dir/larger.png"
  width=$(identify -format %w "$e2e_dir/larger.png")
  if [ "$width" -gt 527 ]; then
    margin=$((width * 488 / 527))
    larger=$(count_amber "$e2e_dir/larger.png" "$margin" 0 $((width - 1)) $(($(identify -format %h "$e2e_dir/larger.png") - 1)))
    [ "$larger" -gt "$beside" ] || { fail "the note at $width px wide: $larger pixels"; keep_for_inspection "$e2e_dir/larger.png"; }
    echo "ok   the note: $beside pixels at 1x, $larger at $width px wide, none over the game"
  fi
  xdotool key --window "$wid" Escape 2>/dev/null
  for i in $(seq 20); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid"
  status=$?
  app_pid=
  [ "$status" = 1 ] || fail "status $status after a stopped recording, not 1"
  # (A file size limit makes the sound library's shared memory fail too, which it says itself.)
  [ "$(grep -c '^glumpo' "$e2e_dir/stderr")" = 1 ] || fail "said more than one line: $(cat "$e2e_dir/stderr")"
  summary=$("$replay" "$recording" --folder "$(dirname "$glumpo")" --out "$e2e_dir/played" 2>&1)
  grep -q "ended early" <<< "$summary" || fail "the shorter recording does not play as one: $summary"
  echo "ok   the file kept $(stat -c %s "$recording") bytes: $summary"
else
  fail "no word of the stopped recording: $(cat "$e2e_dir/stderr")"
fi

[ "$failures" -eq 0 ] && echo "replay files: all checks passed"
[ "$failures" -eq 0 ]
