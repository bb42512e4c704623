#!/usr/bin/env bash
# A whole game start in the real game in a private Xvfb: a coin and a start, the blinking
# "READY!" over the maze, the muncher setting off to the left, a few turns, a pause that lets the
# X server's screensaver start and a resume that keeps it off, then Esc ending the program
# cleanly within a second.
# Usage: game.sh <path of glumpo> [<path of screensaver_probe>]
set -u
glumpo=$1
probe=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od

failure_prefix=game
. "$here/window-checks.sh"

# Pixels of the maze picture: neither black nor the field's own navy, which is all that shows
# (with the dots and sprites) when no picture could be loaded.
count_lit() {  # file x0 y0 x1 y1
  pixels "$1" "$2" "$3" "$4" "$5" |
    awk '$3 + $4 + $5 > 30 && !($3 < 16 && $4 < 16 && $5 > 112 && $5 < 144) { n++ }
         END { print n + 0 }'
}

# The mean column of the muncher's yellow in the rows it runs along at its start (420..452),
# or "none". Its sprite is yellow; nothing else on those rows is.
muncher_x() {
  pixels "$1" 38 420 485 452 |
    awk '$3 >= 200 && $4 >= 200 && $5 <= 80 { n++; sx += $1 }
         END { if (n < 40) print "none"; else printf "%d\n", sx / n }'
}


# Play keys are polled, not taken from events: a key must still be down when the game looks.
hold() {
  xdotool keydown --window "$wid" "$1"
  sleep "$2"
  xdotool keyup --window "$wid" "$1"
}

start_xvfb
start_game
# The attract screen is up once its yellow title shows.
attract="$e2e_dir/attract.png"
for i in $(seq 50); do
  shot "$attract"
  [ "$(count_exact "$attract" 38 256 479 285 255 255 0)" -gt 20 ] && break
  sleep 0.1
done

# The look decides how long "READY!" blinks before play: 12 ticks of 500 ms with the enhanced
# artwork, 14 without.
ready_ms=7000
[ -s "$(dirname "$glumpo")/level1.jpg" ] && ready_ms=6000

xdotool key --window "$wid" 5
sleep 0.3
xdotool key --window "$wid" 1
started=$(date +%s%N)
since_start_ms() { echo $((($(date +%s%N) - started) / 1000000)); }

# "READY!" shows on the odd ticks (0.5 to 1.0 s after the start, 1.5 to 2.0 s, ...): pure yellow
# in lblReady's rectangle, over the maze.
ready="$e2e_dir/ready.png"
seen=
while [ "$(since_start_ms)" -lt 4000 ]; do
  shot "$ready"
  if [ "$(count_exact "$ready" 178 324 347 357 255 255 0)" -gt 100 ]; then
    seen=1
    break
  fi
  sleep 0.05
done
if [ -z "$seen" ]; then
  fail "no yellow READY! in 178..347 x 324..357 within 4 s of the start"
  keep_for_inspection "$ready"
fi
lit=$(count_lit "$ready" 38 60 485 554)
[ "$lit" -gt 50000 ] || { fail "the maze is not showing: $lit pixels of a maze picture in the field"; keep_for_inspection "$ready"; }
at_start=$(muncher_x "$ready")
[ "$at_start" != none ] && [ "$at_start" -ge 246 ] && [ "$at_start" -le 278 ] ||
  { fail "muncher not at its start place before play (mean x $at_start, start 262)"; keep_for_inspection "$ready"; }

# Play begins when the blinking ends; with no key held the muncher sets off to the left.
wait_ms=$((ready_ms + 300 - $(since_start_ms)))
[ "$wait_ms" -gt 0 ] && sleep "$(awk -v t="$wait_ms" 'BEGIN { print t / 1000 }')"
moved="$e2e_dir/moved.png"
left=
for i in $(seq 20); do
  shot "$moved"
  x=$(muncher_x "$moved")
  if [ "$x" != none ] && [ "$x" -lt 240 ]; then
    left=1
    break
  fi
  sleep 0.1
done
[ -n "$left" ] || { fail "muncher did not move left of its start (mean x $x, start 262)"; keep_for_inspection "$moved"; }

# A few turns; the game keeps running through them.
for key in Up Left Down Right; do
  hold "$key" 0.2
done
kill -0 "$app_pid" 2>/dev/null || fail "the game ended during the turns"

# Paused, the screen may sleep as on the attract screen; played, it stays on. The screensaver is
# set to start after a second without input (xdotool's keys are sent to the window, not typed, so
# they count as none); each look gives it 2.5 s.
saver_after_a_while() {
  "$probe" reset
  sleep 2.5
  "$probe" state
}
if [ -z "$probe" ]; then
  echo "SKIP the screensaver while paused: no screensaver_probe given"
elif "$probe" timeout 1; then
  hold p 0.2
  shot "$e2e_dir/paused.png"
  [ "$(count_exact "$e2e_dir/paused.png" 178 324 347 357 255 255 0)" -gt 100 ] ||
    { fail "no yellow PAUSED! after P"; keep_for_inspection "$e2e_dir/paused.png"; }
  state=$(saver_after_a_while)
  [ "$state" = on ] || fail "paused, the screensaver did not start (it is $state)"
  hold p 0.2
  state=$(saver_after_a_while)
  [ "$state" = off ] || fail "resumed, the screensaver started (it is $state)"
  "$probe" timeout 0
else
  echo "SKIP the screensaver while paused: the X server has none"
fi

expect_clean_exit_after_esc

[ "$failures" -eq 0 ] && echo "game: all checks passed"
[ "$failures" -eq 0 ]
