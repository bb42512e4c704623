#!/usr/bin/env bash
# The real game in a private Xvfb: its window and icon, the attract screen's pixels, a coin, the
# speed key, the credits line's tool tip, full screen without a window manager, then Esc and
# SIGTERM, each ending it cleanly.
# Usage: attract.sh <path of glumpo> [docs/attract.png]
# With GLUMPO_UPDATE_DOCS=1 the first screenshot is saved as the given picture.
set -u
glumpo=$1
docs_picture=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od

failure_prefix=attract
. "$here/window-checks.sh"

count_near() {  # file x0 y0 x1 y1 r g b tolerance
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v r="$6" -v g="$7" -v b="$8" -v t="$9" '
    function d(a, b) { return a > b ? a - b : b - a }
    d($3, r) <= t && d($4, g) <= t && d($5, b) <= t { n++ } END { print n + 0 }'
}

area_hash() { pixels "$1" "$2" "$3" "$4" "$5" | md5sum | cut -d' ' -f1; }

# Takes screenshots into $1 until the area differs from the hash $2 (up to about 3 s).
wait_for_change() {
  local file=$1 before=$2 i
  shift 2
  for i in $(seq 30); do
    shot "$file"
    [ "$(area_hash "$file" "$@")" != "$before" ] && return 0
    sleep 0.1
  done
  return 1
}


start_xvfb
start_game

geometry=$(xdotool getwindowgeometry --shell "$wid")
case "$geometry" in *WIDTH=527*HEIGHT=600*) ;; *) fail "window is not 527 x 600: $geometry" ;; esac
if command -v xprop >/dev/null 2>&1; then
  # Every size of the artwork's icon, each as width, height and its pixels.
  sizes=$(xprop -len 4000000 -id "$wid" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON | sed 's/^[^=]*= *//' |
    tr ',' '\n' | awk '{ v[NR] = $1 } END { for (i = 1; i < NR; i += 2 + v[i] * v[i + 1]) printf "%dx%d ", v[i], v[i + 1] }')
  [ "$sizes" = "16x16 32x32 48x48 64x64 128x128 256x256 " ] || fail "window icon sizes: $sizes"
fi

# The title shows once start-up has painted the attract screen.
first="$e2e_dir/attract.png"
for i in $(seq 50); do
  shot "$first"
  [ "$(count_exact "$first" 38 256 479 285 255 255 0)" -gt 0 ] && break
  sleep 0.1
done
[ "$(count_exact "$first" 38 256 479 285 255 255 0)" -gt 20 ] || fail "no yellow title in 38..479 x 256..285"
[ "$(count_near "$first" 38 585 479 598 192 192 192 24)" -gt 20 ] || fail "no grey key help in 38..479 x 585..598"
[ "$(count_exact "$first" 182 4 347 29 255 255 255)" -gt 20 ] || fail "no white HIGH SCORE in 182..347 x 4..29"
[ "$(count_exact "$first" 38 524 479 545 0 0 255)" -gt 10 ] || fail "no blue speed line in 38..479 x 524..545"
[ "$(count_exact "$first" 38 376 479 401 255 255 255)" -eq 0 ] || fail "players line is not empty before a coin"
[ "$failures" -eq 0 ] || keep_for_inspection "$first"
if [ "${GLUMPO_UPDATE_DOCS:-}" = 1 ] && [ -n "$docs_picture" ]; then
  mkdir -p "$(dirname "$docs_picture")" && cp "$first" "$docs_picture" && echo "updated $docs_picture"
fi

# A coin: the credit count changes and one player may start.
coin="$e2e_dir/coin.png"
credit_before=$(area_hash "$first" 301 557 450 582)
xdotool key --window "$wid" 5
wait_for_change "$coin" "$credit_before" 301 557 450 582 || fail "credit count did not change after 5"
for i in $(seq 20); do
  [ "$(count_exact "$coin" 38 376 479 401 255 255 255)" -gt 20 ] && break
  sleep 0.1
  shot "$coin"
done
[ "$(count_exact "$coin" 38 376 479 401 255 255 255)" -gt 20 ] ||
  { fail "no white players line in 38..479 x 376..401 after 5"; keep_for_inspection "$coin"; }

# The speed key rewrites the speed line.
speed="$e2e_dir/speed.png"
speed_before=$(area_hash "$coin" 38 524 479 545)
xdotool key --window "$wid" s
wait_for_change "$speed" "$speed_before" 38 524 479 545 ||
  { fail "speed line did not change after S"; keep_for_inspection "$speed"; }

# The pointer resting on the credits line brings up its tool tip, a pale yellow note.
tip="$e2e_dir/tip.png"
xdotool mousemove --window "$wid" 200 300
sleep 0.1
xdotool mousemove --window "$wid" 205 302
for i in $(seq 20); do
  sleep 0.1
  shot "$tip"
  [ "$(count_exact "$tip" 0 300 526 360 255 255 225)" -gt 100 ] && break
done
[ "$(count_exact "$tip" 0 300 526 360 255 255 225)" -gt 100 ] ||
  { fail "no tool tip under the resting pointer"; keep_for_inspection "$tip"; }
xdotool mousemove --window "$wid" 20 200
sleep 0.3
shot "$tip"
[ "$(count_exact "$tip" 0 300 526 360 255 255 225)" -eq 0 ] ||
  { fail "tool tip still shown after the pointer left"; keep_for_inspection "$tip"; }

# Full screen with no window manager to grant it: the window itself covers the screen, the
# frame filling its height; F11 again gives the window back.
xdotool key --window "$wid" F11
full="$e2e_dir/full.png"
for i in $(seq 30); do
  case "$(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" in *"X=0 Y=0 WIDTH=1024 HEIGHT=768 "*) break ;; esac
  sleep 0.1
done
case "$(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" in
  *"X=0 Y=0 WIDTH=1024 HEIGHT=768 "*)
    sleep 0.3
    shot "$full"
    # The 768-row screen shows the frame 674 x 768 from column 175: the title's rows 328..364.
    [ "$(count_exact "$full" 175 328 848 364 255 255 0)" -gt 20 ] ||
      { fail "full screen without a window manager shows no title"; keep_for_inspection "$full"; } ;;
  *) fail "full screen without a window manager: the window is $(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" ;;
esac
xdotool key --window "$wid" F11
for i in $(seq 30); do
  case "$(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" in *"WIDTH=527 HEIGHT=600 "*) break ;; esac
  sleep 0.1
done
case "$(xdotool getwindowgeometry --shell "$wid" | tr '\n' ' ')" in *"WIDTH=527 HEIGHT=600 "*) ;;
  *) fail "F11 again did not give the window back" ;; esac

expect_clean_exit_after_esc

# The desktop's way to end a program: SIGTERM ends it as cleanly as Esc.
start_game
kill -TERM "$app_pid"
expect_exit_within_a_second SIGTERM

[ "$failures" -eq 0 ] && echo "attract screen: all checks passed"
[ "$failures" -eq 0 ]
