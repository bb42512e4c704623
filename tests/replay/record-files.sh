#!/usr/bin/env bash
# Recording never loses a game: a file that is there already (a recording, a FIFO, a device, a
# folder) is refused with one line and status 2, by the replay tool and by the game before it
# looks for a display; a disk that fills mid-run (a file size limit, and a small tmpfs where one
# can be mounted) stops the recording at once with the system's reason while the run goes on,
# leaving a shorter recording of the same run; a closed pipe on the output kills nothing.
# Usage: tests/replay/record-files.sh REPLAY GLUMPO
set -uo pipefail
replay=$1 glumpo=$2
here=$(cd "$(dirname "$0")" && pwd)
script=$here/../web/scripts/bot-normal.txt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
fail() {
  echo "FAIL $*"
  failed=1
}
ok() { echo "ok   $*"; }

echo "the best game" > "$out/best.replay"
mkfifo "$out/fifo.replay"
mkdir "$out/folder.replay"
refused() {  # NAME PATH TEXT
  local status=0 said
  timeout 20 "$replay" "$here/game.txt" --until 5000 --out "$out/refused" --record "$2" \
    > "$out/stdout" 2> "$out/stderr" || status=$?
  said=$(cat "$out/stdout" "$out/stderr")
  if [ "$status" = 2 ] && grep -q -- "$3" <<< "$said" && [ "$(wc -l <<< "$said")" = 1 ]; then
    ok "glumpo-replay --record $1: $said"
  else
    fail "glumpo-replay --record $1: status $status, said: $said (wanted status 2 and '$3')"
  fi
  status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$glumpo" --record "$2" \
    > "$out/stdout" 2> "$out/stderr" || status=$?
  said=$(cat "$out/stdout" "$out/stderr")
  if [ "$status" = 2 ] && grep -q -- "$3" <<< "$said" && [ "$(wc -l <<< "$said")" = 1 ]; then
    ok "glumpo --record $1, before any display: $said"
  else
    fail "glumpo --record $1: status $status, said: $said (wanted status 2 and '$3')"
  fi
}
refused existing "$out/best.replay" "already exists"
refused fifo "$out/fifo.replay" "a FIFO, not a file"
refused folder "$out/folder.replay" "a folder, not a file"
refused device /dev/full "a device, not a file"
[ "$(cat "$out/best.replay")" = "the best game" ] || fail "the existing file was changed"

# A new file for a game that cannot start (no display) is not left behind to block the next try.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$glumpo" --record "$out/new.replay" 2> /dev/null
[ -e "$out/new.replay" ] && fail "glumpo left an empty recording behind when no window opened" ||
  ok "no window, no file left behind"

# The whole run, unrecorded, for comparison; the state goes nowhere under a file size limit.
"$replay" "$script" --bot --until 600000 --out "$out/plain"
plain_frames=$(grep -c '"event":"pass"' "$out/plain/state.jsonl")
# A disk full mid-run: the recording stops there, said at once; the run goes on to its end.
full_disk() {  # NAME REASON RECORDING COMMAND-PREFIX... (which leaves the recording in $out/NAME.replay)
  local name=$1 reason=$2 recording=$3 status=0 before=$failed
  shift 3
  mkdir -p "$out/$name"
  ln -sf /dev/null "$out/$name/state.jsonl"
  "$@" "$replay" "$script" --bot --until 600000 --out "$out/$name" --record "$recording" \
    > "$out/$name.stdout" 2> "$out/$name.stderr" || status=$?
  local said summary lines=0
  said=$(cat "$out/$name.stderr")
  grep -q "the recording stopped: $reason" <<< "$said" && [ "$(wc -l <<< "$said")" = 1 ] ||
    fail "$name: told '$said', not once that the recording stopped: $reason"
  [ "$status" = 1 ] || fail "$name: status $status, not 1"
  grep -q "frames $plain_frames, recorded" "$out/$name.stdout" ||
    fail "$name: the run did not go on to its end: $(cat "$out/$name.stdout")"
  # What was written plays the same run as far as it goes, and says it ended early.
  if summary=$("$replay" "$out/$name.replay" --out "$out/$name.played" 2>&1); then
    grep -q "ended early" <<< "$summary" || fail "$name: the shorter recording does not end early"
    lines=$(wc -l < "$out/$name.played/state.jsonl")
    [ "$lines" -gt 100 ] || fail "$name: the shorter recording played only $lines passes"
    head -n "$lines" "$out/plain/state.jsonl" | cmp -s - "$out/$name.played/state.jsonl" ||
      fail "$name: the shorter recording plays another run"
  else
    fail "$name: the shorter recording does not play: $summary"
  fi
  [ "$failed" = "$before" ] &&
    ok "$name: $said; $(stat -c %s "$out/$name.replay") bytes kept, $lines passes of the same run"
}
full_disk file-size-limit "File too large" "$out/file-size-limit.replay" \
  bash -c 'ulimit -f 4 && exec "$@"' limit
# A real full file system, where this machine lets a small tmpfs be mounted in a namespace.
mnt=$out/mnt
mkdir "$mnt"
tmpfs=
for ns in "unshare --user --map-root-user --mount" "unshare --mount"; do
  if $ns sh -c "mount -t tmpfs -o size=4k tmpfs '$mnt'" 2> /dev/null; then
    tmpfs=$ns
    break
  fi
done
if [ -n "$tmpfs" ]; then
  full_disk tmpfs "No space left on device" "$mnt/tmpfs.replay" $tmpfs sh -c \
    "mount -t tmpfs -o size=4k tmpfs '$mnt' && \"\$0\" \"\$@\"; s=\$?; cp '$mnt/tmpfs.replay' '$out/'; exit \$s"
else
  echo "skip tmpfs: no namespace with a tmpfs to be had here"
fi

# A closed pipe on standard output and error: the writes fail, nothing dies of SIGPIPE.
status=$(python3 - "$replay" "$here/game.txt" "$out" <<'PY'
import os, subprocess, sys
replay, script, out = sys.argv[1:]
r, w = os.pipe()
os.close(r)
run = subprocess.run([replay, script, "--until", "20000", "--out", out + "/pipe",
                      "--record", out + "/pipe.replay"], stdout=w, stderr=w)
print(run.returncode)
PY
)
if [ "$status" -lt 0 ] || [ "$status" -ge 128 ]; then
  fail "a closed pipe ended the tool by a signal (status $status)"
elif ! "$replay" "$out/pipe.replay" --out "$out/pipe.played" > "$out/pipe.summary" ||
     grep -q "ended early" "$out/pipe.summary"; then
  fail "the recording beside a closed pipe is not whole: $(cat "$out/pipe.summary")"
else
  ok "closed pipe: status $status, the recording whole"
fi
exit $failed
