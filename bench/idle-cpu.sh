#!/usr/bin/env bash
# The real game in a private Xvfb: its processor share on the attract screen, in the "READY!"
# blink, in play, paused and in the game-over wait, read from /proc over a few seconds each, and
# its peak resident memory (VmHWM) after a whole game. Prints figures; fails only when it cannot
# run at all.
# Usage: idle-cpu.sh <path of glumpo>
set -u
glumpo=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/e2e/xvfb-session.sh"
require_tools Xvfb xdotool import convert od
ticks_per_s=$(getconf CLK_TCK)

# utime + stime of the whole process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
stat_ticks() { sed 's/.*) //' "/proc/$app_pid/stat" | awk '{ print $12 + $13 }'; }
# Time on a processor of every thread, in nanoseconds (the first field of each schedstat).
sched_ns() { cat /proc/"$app_pid"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { print n + 0 }'; }
now_ns() { date +%s%N; }

# Prints the share of one core the game used over the next $2 seconds, labelled $1.
measure() {
  local label=$1 seconds=$2 t0 s0 n0 t1 s1 n1
  t0=$(now_ns); s0=$(stat_ticks); n0=$(sched_ns)
  sleep "$seconds"
  t1=$(now_ns); s1=$(stat_ticks); n1=$(sched_ns)
  awk -v l="$label" -v dt=$((t1 - t0)) -v ds=$((s1 - s0)) -v dn=$((n1 - n0)) -v hz="$ticks_per_s" \
    'BEGIN { printf "%-26s %6.2f %% of a core (utime+stime %d ticks over %.2f s; schedstat %.2f %%)\n",
             l, 100 * ds / hz / (dt / 1e9), ds, dt / 1e9, 100 * dn / dt }'
}

# Pure yellow pixels in lblReady's rectangle: "READY!" has about 300, "GAME OVER!" about 500.
message_yellow() {
  import -window "$wid" png:- 2>/dev/null |
    convert - -crop 170x34+178+324 +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 == 255 && $2 == 255 && $3 == 0 { n++ } END { print n + 0 }'
}

# Play keys are polled, not taken from events: a key must still be down when the game looks.
hold() {
  xdotool keydown --window "$wid" "$1"
  sleep 0.1
  xdotool keyup --window "$wid" "$1"
}

start_xvfb
"$glumpo" >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
app_pid=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
if [ -z "$wid" ]; then
  echo "idle-cpu: no window named Glumpo within 10 s"
  exit 1
fi
echo "threads of the game: $(ls /proc/$app_pid/task | wc -l)"
sleep 1
measure "attract screen" 5

xdotool key --window "$wid" 5
sleep 0.3
xdotool key --window "$wid" 1
sleep 1
measure "READY! blinking" 4
sleep 2.5  # play begins 6 s (enhanced look) or 7 s (classic) after the start
measure "play (muncher unsteered)" 1
hold p
sleep 0.3
measure "paused" 5
hold p

# Unsteered, the muncher loses its three lives within about half a minute.
found=
deadline=$((SECONDS + 40))
while [ "$SECONDS" -lt "$deadline" ]; do
  if [ "$(message_yellow)" -gt 400 ]; then found=1; break; fi
  sleep 0.1
done
if [ -n "$found" ]; then
  measure "game-over wait" 1.8
else
  echo "game-over wait             not seen within 40 s"
fi
sleep 2
measure "attract after the game" 3
echo "peak resident memory:      $(grep VmHWM /proc/$app_pid/status | awk '{ printf "%.1f MiB (%d kB)", $2 / 1024, $2 }')"
echo "resident now:              $(grep VmRSS /proc/$app_pid/status | awk '{ printf "%.1f MiB", $2 / 1024 }')"

xdotool key --window "$wid" Escape 2>/dev/null
for i in $(seq 20); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
app_pid=
