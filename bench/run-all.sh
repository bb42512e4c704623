#!/usr/bin/env bash
# Runs every benchmark of the game and prints their figures: the frame's work on the headless
# backend, then in a private Xvfb the frame pacing, the presents, the start-up, the processor
# share at rest and the peak memory. Never fails: a part that cannot run says so.
# Usage: bench/run-all.sh [build folder]   (default: build)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)

echo "== machine"
echo "processors: $(nproc); $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "kernel: $(uname -sr); build: $build"

echo
echo "== the work of one frame, headless (target: <= 1 % of the 10 ms frame, about 100 us)"
if [ -x "$build/glumpo_bench_frame" ]; then
  "$build/glumpo_bench_frame" || echo "glumpo_bench_frame failed"
else
  echo "glumpo_bench_frame was not built (Google Benchmark missing?)"
fi

echo
echo "== the case-blind file lookup in a folder of 200 000 files"
"$build/glumpo-lookup" || echo "glumpo-lookup failed"

echo
echo "== the picture decoder over the costliest pictures the limits let through"
"$build/glumpo-decode-bench" || echo "glumpo-decode-bench failed"

echo
echo "== a watch's jump back, which replays the game unshown from its start (target: well under 1 s)"
"$build/glumpo-watch-bench" || echo "glumpo-watch-bench failed"

missing=
for tool in Xvfb xdotool import convert od; do
  command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  echo
  echo "== the real backend: skipped, missing:$missing"
  exit 0
fi

(
  . "$here/../tests/e2e/xvfb-session.sh"
  start_xvfb
  echo
  echo "== frame pacing and presents on the SDL backend in Xvfb (target: period <= 1.03 x SleepMs(10))"
  "$build/glumpo-pace" play --seconds 20 || echo "glumpo-pace play failed"
  echo
  echo "== start-up to the painted attract screen, against a bare SDL window"
  "$build/glumpo-pace" startup --runs 9 || echo "glumpo-pace startup failed"
  echo
  echo "== the game's stand-still while F11 changes the mode, without a window manager"
  "$build/glumpo-pace" fullscreen --runs 5 || echo "glumpo-pace fullscreen failed"
)

echo
echo "== peak memory on the attract screen and shared libraries, against a bare SDL window"
"$here/footprint.sh" "$build" 3 || echo "footprint.sh failed"

echo
echo "== processor share at rest (target: <= 3 % of a core) and peak memory (target: <= 60 MB)"
echo "-- without a sound device (as Xvfb gives it)"
"$here/idle-cpu.sh" "$build/glumpo" || echo "idle-cpu.sh failed"
echo "-- with SDL's dummy sound device, so the audio device's thread runs as on a desktop with sound"
SDL_AUDIODRIVER=dummy "$here/idle-cpu.sh" "$build/glumpo" || echo "idle-cpu.sh failed"
exit 0
