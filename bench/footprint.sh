#!/usr/bin/env bash
# The game's footprint against a bare SDL window in a private Xvfb: peak resident memory (VmHWM)
# on the attract screen and the shared libraries loaded, with SDL's dummy sound driver and with
# no sound device at all. Prints the medians of a few runs.
# Usage: bench/footprint.sh [build folder] [runs]   (default: build 3)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
. "$here/../tests/e2e/xvfb-session.sh"
require_tools Xvfb xdotool
start_xvfb

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

game_once() {  # prints "peak-kb libraries" of the game 3 s into the attract screen
  "$build/glumpo" >/dev/null 2>&1 &
  local pid=$! wid
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
  sleep 3
  local peak libs
  peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l)
  xdotool key --window "$wid" Escape 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$peak $libs"
}

bare_once() {
  "$build/glumpo-bare-window" --footprint | awk '/^peak-kb/ { p = $2 } /^libraries/ { l = $2 } END { print p, l }'
}

for audio in dummy none; do
  if [ "$audio" = dummy ]; then export SDL_AUDIODRIVER=dummy; else unset SDL_AUDIODRIVER; fi
  game=$(for _ in $(seq "$runs"); do game_once; done)
  bare=$(for _ in $(seq "$runs"); do bare_once; done)
  gp=$(echo "$game" | awk '{ print $1 }' | median); gl=$(echo "$game" | awk '{ print $2 }' | median)
  bp=$(echo "$bare" | awk '{ print $1 }' | median); bl=$(echo "$bare" | awk '{ print $2 }' | median)
  awk -v a="$audio" -v gp="$gp" -v bp="$bp" -v gl="$gl" -v bl="$bl" 'BEGIN {
    printf "sound %-5s  peak: game %d kB, bare window %d kB, ratio %.2f;  libraries: game %d, bare window %d\n",
      a, gp, bp, gp / bp, gl, bl }'
done
