# Shared by the end-to-end scripts that drive the real game's window: failures, screenshots,
# pixel counts, starting the game and ending it with Esc. Sourced after xvfb-session.sh.
# The including script sets failure_prefix (the name its failure screenshots take).

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

shot() { import -window "$wid" "png:$1" 2>/dev/null; }

# "x y" of the window's top-left corner on the screen.
position() { xdotool getwindowgeometry --shell "$wid" | awk -F= '/^X=/ { x = $2 } /^Y=/ { y = $2 } END { print x, y }'; }

# "x y r g b" for each pixel of the rectangle x0..x1, y0..y1 (inclusive) of a screenshot.
pixels() {
  local file=$1 x0=$2 y0=$3 x1=$4 y1=$5
  convert "$file" -crop "$((x1 - x0 + 1))x$((y1 - y0 + 1))+$x0+$y0" +repage -depth 8 rgb:- |
    od -An -v -tu1 -w3 |
    awk -v x0="$x0" -v y0="$y0" -v w="$((x1 - x0 + 1))" \
      '{ i = NR - 1; print x0 + i % w, y0 + int(i / w), $1, $2, $3 }'
}

count_exact() {  # file x0 y0 x1 y1 r g b
  pixels "$1" "$2" "$3" "$4" "$5" |
    awk -v r="$6" -v g="$7" -v b="$8" '$3 == r && $4 == g && $5 == b { n++ } END { print n + 0 }'
}

keep_for_inspection() { cp "$1" "$PWD/${failure_prefix}-failure-$(basename "$1")" 2>/dev/null; }

# Starts the game in the private X server and finds its window (wid); app_pid is the game.
# SIGINT as from a terminal: a script's background job would otherwise start with it ignored.
start_game() {
  env --default-signal=INT "$glumpo" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    echo "FAIL: no window named Glumpo within 10 s"
    cat "$e2e_dir/stderr"
    exit 1
  fi
}

# The game ends within a second with status 0 after $1 (what was done to it).
expect_exit_within_a_second() {
  local i status
  for i in $(seq 10); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "still running 1 s after $1"
  else
    wait "$app_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after $1"
  fi
  app_pid=
}

# Esc ends the program within a second, successfully, and nothing went to standard error.
expect_clean_exit_after_esc() {
  # The window may be gone before xdotool sends the release, which it reports; that is fine.
  xdotool key --window "$wid" Escape 2>/dev/null
  expect_exit_within_a_second Esc
  [ -s "$e2e_dir/stderr" ] && fail "wrote to standard error: $(head -c 500 "$e2e_dir/stderr")"
}
