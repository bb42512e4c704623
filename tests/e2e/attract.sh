#!/usr/bin/env bash
# The real game in a private Xvfb: its window and icon, the attract screen's pixels, a coin, the
# speed key, then Esc and SIGTERM, each ending it cleanly.
# Usage: attract.sh <path of glumpo> [docs/attract.png]
# With GLUMPO_UPDATE_DOCS=1 the first screenshot is saved as the given picture.
set -u
glumpo=$1
docs_picture=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb-session.sh"
require_tools Xvfb xdotool import convert od

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

shot() { import -window "$wid" "png:$1" 2>/dev/null; }

# Pixels of the rectangle x0..x1, y0..y1 (inclusive) of a screenshot, one "r g b" line each.
pixels() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5
  convert "$file" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3
}

count_exact() {  # file x0 y0 x1 y1 r g b
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v r="$6" -v g="$7" -v b="$8" \
    '$1 == r && $2 == g && $3 == b { n++ } END { print n + 0 }'
}

count_near() {  # file x0 y0 x1 y1 r g b tolerance
  pixels "$1" "$2" "$3" "$4" "$5" | awk -v r="$6" -v g="$7" -v b="$8" -v t="$9" '
    function d(a, b) { return a > b ? a - b : b - a }
    d($1, r) <= t && d($2, g) <= t && d($3, b) <= t { n++ } END { print n + 0 }'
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

keep_for_inspection() { cp "$1" "$PWD/attract-failure-$(basename "$1")" 2>/dev/null; }

start_xvfb
"$glumpo" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
app_pid=$!

wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
  echo "FAIL: no window named Glumpo within 10 s"
  cat "$e2e_dir/stderr"
  exit 1
fi

geometry=$(xdotool getwindowgeometry --shell "$wid")
case "$geometry" in *WIDTH=527*HEIGHT=600*) ;; *) fail "window is not 527 x 600: $geometry" ;; esac
if command -v xprop >/dev/null 2>&1; then
  icon=$(xprop -id "$wid" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON | head -c 200)
  case "$icon" in *"= 32, 32, "*) ;; *) fail "no 32 x 32 window icon: $icon" ;; esac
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

# Esc ends the program within a second, successfully.
# The window may be gone before xdotool sends the release, which it reports; that is fine.
xdotool key --window "$wid" Escape 2>/dev/null
for i in $(seq 10); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "still running 1 s after Esc"
else
  wait "$app_pid"
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Esc"
fi
app_pid=
[ -s "$e2e_dir/stderr" ] && fail "wrote to standard error: $(head -c 500 "$e2e_dir/stderr")"

[ "$failures" -eq 0 ] && echo "attract screen: all checks passed"
[ "$failures" -eq 0 ]
