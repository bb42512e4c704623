#!/usr/bin/env bash
# Full screen and window sizes of the real game on a 2560 x 1440 Xvfb under a window manager: F10
# steps the window to 2x, to the 2.4x that fills the screen's height, and back to 1x; F11 fills
# the screen's height (2x would fill only 83 % of it) centred on black, Alt+Enter returns. The
# window keeps the corner it was moved to through all of it, moved only as far as the screen
# needs (the height-filling size stands at the top). 2x
# shows the 1x pixels in square blocks, the smoothed sizes show them sharp (sampled at the pixel
# centres they give the 1x picture back), and a click on the credits line still opens the help
# page while one on the border does nothing.
# Usage: fullscreen.sh <path of glumpo> [folder for the screenshots]
set -u
glumpo=$1
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert compare od openbox

failure_prefix=fullscreen
. "$here/window-checks.sh"

# A large screen; full screen needs a window manager to honour it.
start_big_xvfb() {
  start_xvfb 2560x1440x24
  openbox --sm-disable >"$e2e_dir/openbox.log" 2>&1 &
  wm_pid=$!
  local i
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
}

# The game opens the help page through xdg-open; this one only notes the address.
fake_bin() {
  mkdir -p "$e2e_dir/bin"
  cat >"$e2e_dir/bin/xdg-open" <<FAKE
#!/bin/sh
echo "\$1" >>"$e2e_dir/opened"
FAKE
  chmod +x "$e2e_dir/bin/xdg-open"
}

geometry() { xdotool getwindowgeometry --shell "$wid" | tr '\n' ' '; }
wait_geometry() {  # width height: waits up to 3 s for the window to take that size
  local i
  for i in $(seq 30); do
    case "$(geometry)" in *"WIDTH=$1 HEIGHT=$2 "*) return 0 ;; esac
    sleep 0.1
  done
  fail "window is not $1 x $2 but $(geometry)"
  return 1
}
shot_window() { import -window "$wid" "png:$1" 2>/dev/null; }
shot_screen() { import -window root "png:$1" 2>/dev/null; }
crop() { convert "$1" -crop "$2" +repage "png:$3"; }
# Pixels that differ between two pictures of one size.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
non_black() {
  convert "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 + $2 + $3 > 0 { n++ } END { print n + 0 }'
}
yellow_title() {  # picture geometry-of-the-title-rows
  convert "$1" -crop "$2" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 == 255 && $2 == 255 && $3 == 0 { n++ } END { print n + 0 }'
}
# A smoothed picture of the top 450 rows, sampled at the centres of its 1x pixels, is the 1x
# picture: each frame pixel keeps a sharp core, with soft seams only between pixels.
check_smoothed() {  # picture-of-the-top-rows name
  convert "$1" -sample 527x450! "png:$e2e_dir/sampled.png"
  local off
  off=$(differing "$e2e_dir/sampled.png" "$e2e_dir/top1x.png")
  [ "$off" = 0 ] || fail "$2: sampled at its pixel centres, $off pixels differ from 1x"
}
# A 2x picture is sharp when halving it by sampling and doubling it again changes nothing; the
# half is then the 1x picture.
check_double() {  # 2x-picture name
  convert "$1" -sample 50% "png:$e2e_dir/half.png"
  convert "$e2e_dir/half.png" -sample 200% "png:$e2e_dir/again.png"
  [ "$(differing "$1" "$e2e_dir/again.png")" = 0 ] || fail "$2: the 2x picture is not made of 2 x 2 blocks"
  [ "$(differing "$e2e_dir/half.png" "$e2e_dir/top1x.png")" = 0 ] ||
    fail "$2: the 2x picture halved is not the 1x picture"
}

start_big_xvfb
fake_bin
# Out of the way: resting on the credits line shows its tool tip.
xdotool mousemove 0 0
export PATH="$e2e_dir/bin:$PATH"  # only xdg-open is faked there
start_game

# 1x: the rows from the top to the players line hold nothing that changes by itself (the maker's
# label below cycles its colour).
for i in $(seq 50); do
  shot_window "$e2e_dir/1x.png"
  [ "$(yellow_title "$e2e_dir/1x.png" 442x30+38+256)" -gt 20 ] && break
  sleep 0.1
done
wait_geometry 527 600
crop "$e2e_dir/1x.png" 527x450+0+0 "$e2e_dir/top1x.png"

# Where the player puts it, the window stays.
xdotool windowmove --sync "$wid" 200 100 2>/dev/null
at() {  # x y what: the window's corner is at (x, y) after what
  local p
  for _ in $(seq 20); do
    p=$(position)
    [ "$p" = "$1 $2" ] && return 0
    sleep 0.1
  done
  fail "$3: the window stands at ($p), not at ($1 $2)"
}
at 200 100 "moved"

# F10: 2x, the largest whole zoom a 1440-row screen holds; then 2.4x, the screen's full height;
# then back to 1x.
xdotool key --window "$wid" F10
if wait_geometry 1054 1200; then
  sleep 0.3
  shot_window "$e2e_dir/zoom2.png"
  crop "$e2e_dir/zoom2.png" 1054x900+0+0 "$e2e_dir/top2x.png"
  check_double "$e2e_dir/top2x.png" "zoom 2x"
  at 200 100 "F10 to 2x"
fi
xdotool key --window "$wid" F10
if wait_geometry 1264 1440; then
  sleep 0.3
  shot_window "$e2e_dir/zoomfill.png"
  crop "$e2e_dir/zoomfill.png" 1264x1080+0+0 "$e2e_dir/topfill.png"
  check_smoothed "$e2e_dir/topfill.png" "zoom to the screen's height"
  at 200 0 "F10 to the screen's height"
fi
xdotool key --window "$wid" F10
wait_geometry 527 600 && at 200 100 "F10 back to 1x"

# F11: the whole screen, the frame 1264 x 1440 in the middle, black around it.
xdotool key --window "$wid" F11
if wait_geometry 2560 1440; then
  sleep 0.3
  shot_screen "$e2e_dir/full.png"
  crop "$e2e_dir/full.png" 1264x1080+648+0 "$e2e_dir/topfull.png"
  check_smoothed "$e2e_dir/topfull.png" "full screen"
  [ "$(non_black "$e2e_dir/full.png" 648x1440+0+0)" = 0 ] || fail "full screen: left border not black"
  [ "$(non_black "$e2e_dir/full.png" 648x1440+1912+0)" = 0 ] || fail "full screen: right border not black"
  [ "$(non_black "$e2e_dir/full.png" 1264x1440+648+0)" -gt 20000 ] || fail "full screen: the frame is not shown"

  # The credits line, frame (126..395, 288..317), lies at 2.4x from (648, 0) on.
  xdotool mousemove $((648 + 260 * 1264 / 527)) $((303 * 1440 / 600)) click 1
  for i in $(seq 30); do
    [ -s "$e2e_dir/opened" ] && break
    sleep 0.1
  done
  grep -q 'how-to-play.html' "$e2e_dir/opened" 2>/dev/null ||
    fail "a click on the credits line in full screen opened nothing"
  xdotool mousemove 300 700 click 1
  sleep 0.5
  [ "$(wc -l <"$e2e_dir/opened" 2>/dev/null)" = 1 ] || fail "a click on the border opened something"
fi

# Alt+Enter: back to the window, showing the same pixels as before.
xdotool key --window "$wid" alt+Return
if wait_geometry 527 600; then
  sleep 0.3
  shot_window "$e2e_dir/back.png"
  crop "$e2e_dir/back.png" 527x450+0+0 "$e2e_dir/topback.png"
  [ "$(differing "$e2e_dir/topback.png" "$e2e_dir/top1x.png")" = 0 ] ||
    fail "back in the window the picture differs from before"
  at 200 100 "back from full screen"
fi

if [ -n "$keep" ]; then
  mkdir -p "$keep" && cp "$e2e_dir"/{1x,zoom2,zoomfill,full,back}.png "$keep"/ 2>/dev/null
fi
xdotool key --window "$wid" Escape 2>/dev/null
for i in $(seq 20); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "still running 2 s after Esc"
else
  wait "$app_pid" || fail "exit status $? after Esc"
fi
app_pid=
[ -s "$e2e_dir/stderr" ] && fail "wrote to standard error: $(head -c 500 "$e2e_dir/stderr")"

[ "$failures" -eq 0 ] && echo "full screen and zoom: all checks passed"
[ "$failures" -eq 0 ]
