#!/usr/bin/env bash
# The frame period against the sleep floor on a 1920 x 1080 Xvfb: the 1x window and full screen,
# under openbox and without a window manager, several runs of glumpo-pace each. Prints each run's
# ratio (median period / median floor) and the min / median / max of the runs.
# Usage: bench/pace-matrix.sh [build folder] [runs] [seconds]   (default: build 3 20)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
seconds=${3:-20}
. "$here/../tests/e2e/xvfb-session.sh"
require_tools Xvfb xdotool openbox xprop

one_run() {  # wm(yes|no) mode(window|fullscreen): prints the run's median ratio
  (
    start_xvfb 1920x1080x24
    if [ "$1" = yes ]; then
      openbox --sm-disable >"$e2e_dir/openbox.log" 2>&1 &
      wm_pid=$!
      for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
      done
    fi
    "$build/glumpo-pace" play --seconds "$seconds" >"$e2e_dir/pace.out" 2>&1 &
    app_pid=$!
    wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
    if [ "$2" = fullscreen ] && [ -n "$wid" ]; then
      # The harness times its floor for about 3 s first: full screen is on before play starts.
      xdotool windowfocus --sync "$wid" 2>/dev/null
      xdotool key --window "$wid" F11
    fi
    wait "$app_pid"
    app_pid=
    sed -n 's/^frame period \/ floor: median \([0-9.]*\),.*/\1/p' "$e2e_dir/pace.out"
  )
}

printf '%-26s %s\n' "case" "period / floor per run; min median max"
for wm in yes no; do
  for mode in window fullscreen; do
    ratios=()
    for _ in $(seq "$runs"); do
      r=$(one_run "$wm" "$mode")
      ratios+=("${r:-nan}")
    done
    summary=$(printf '%s\n' "${ratios[@]}" | sort -g |
      awk '{ v[NR] = $1 } END { printf "%s %s %s", v[1], v[int((NR + 1) / 2)], v[NR] }')
    label="$mode, $([ "$wm" = yes ] && echo openbox || echo "no window manager")"
    printf '%-26s %s; %s\n' "$label" "${ratios[*]}" "$summary"
  done
done
