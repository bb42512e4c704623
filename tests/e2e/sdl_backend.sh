#!/usr/bin/env bash
# The SDL backend on its own: the check program inside a private Xvfb, then again without any
# display. Usage: sdl_backend.sh <path of sdl_backend_check>
set -u
check=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert xprop

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER GLUMPO_CHECK_NO_DISPLAY=1 \
  "$check" --gtest_filter='NoDisplay.*' || status=1

start_xvfb
# A panel of 100 pixels at the top, as a window manager would say it: the window starts centred
# in the rest. Xvfb forgets the root's properties when its last client leaves, so one stays.
xprop -root -spy _NET_WORKAREA >/dev/null 2>&1 &
for _ in $(seq 50); do
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 100, 1024, 668"
  xprop -root _NET_WORKAREA | grep -q '= 0, 100, 1024, 668' && break
  sleep 0.05
done
icons=
for side in 16 32 256; do
  convert -size ${side}x$side xc:yellow "PNG32:$e2e_dir/icon-$side.png"
  icons=$icons${icons:+:}$e2e_dir/icon-$side.png
done
# The dummy sound driver runs the whole audio path without making a noise.
GLUMPO_CHECK_ICON="$icons" SDL_AUDIODRIVER=dummy "$check" --gtest_filter='-NoDisplay.*' || status=1
exit $status
