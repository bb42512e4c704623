#!/usr/bin/env bash
# The replay tool on bad recordings: one line naming the reason and exit status 2, never a crash
# or a hang, and no summary for a run that failed; a recording cut anywhere in its answers (down
# to none at all) plays what it holds and says it ended early. What is no file is refused before
# anything can block on it, and text from a file reaches the terminal without its controls.
# Usage: tests/replay/bad-files.sh REPLAY
set -euo pipefail
replay=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$replay" "$here/game.txt" --until 20000 --out "$out/run" --record "$out/good.replay" > /dev/null
size=$(stat -c %s "$out/good.replay")
head -c 0 /dev/null > "$out/empty.replay"
# The corpus's hand-made bad files are the fuzzer's seeds too.
corpus=$here/../fuzz/corpus/recording
cp "$corpus/bad-cut-header.replay" "$out/cut-header.replay"
printf 'GIF89a\0\0\0' > "$out/wrong-magic.replay"
{ printf 'GLMR\001\143\000\000'; tail -c +9 "$out/good.replay"; } > "$out/other-rules.replay"
cp "$corpus/bad-absurd-run.replay" "$out/absurd-run.replay"
{ printf 'GLMR\001\001\000\000'; printf '\000\360'; } > "$out/corrupt.replay"
{ cat "$out/good.replay"; head -c 9000000 /dev/zero; } > "$out/huge.replay"
head -c $((size - 20)) "$out/good.replay" > "$out/cut-answers.replay"
cp "$corpus/ok-header-only.replay" "$out/header-only.replay"
cp "$corpus/ok-one-answer.replay" "$out/one-answer.replay"
# The game's first question is the clock; this recording's first answer is a key poll.
{ head -c 35 "$corpus/ok-header-only.replay"; printf '\000\060\001'; } > "$out/plays-otherwise.replay"
# A build name that would retitle the terminal and clear it.
printf 'GLMR\001\143\016\033]0;owned\007\033[2J\000' > "$out/controls.replay"
# One byte changed in the middle of the answers: refused, naming its block, not played otherwise.
cp "$out/good.replay" "$out/damaged.replay"
printf '\125' | dd of="$out/damaged.replay" bs=1 seek=$((size / 2)) conv=notrunc status=none
mkfifo "$out/fifo.replay"
mkdir "$out/folder.replay"

failed=0
check() {  # NAME STATUS TEXT [PATH, default $out/NAME]
  local status=0
  local file=${4:-$out/$1}
  timeout 60 "$replay" "$file" --out "$out/$1.out" > "$out/$1.stdout" 2> "$out/$1.stderr" || status=$?
  local said
  said=$(cat "$out/$1.stdout" "$out/$1.stderr")
  if [ "$status" != "$2" ] || ! grep -q -- "$3" <<< "$said" || [ "$(wc -l <<< "$said")" != 1 ]; then
    echo "FAIL $1: status $status, said: $said (wanted status $2 and '$3')"
    failed=1
  else
    echo "ok   $1: $said"
  fi
}
check empty.replay 2 "empty file"
check cut-header.replay 2 "cut short in its header"
check wrong-magic.replay 2 "not a Glumpo replay"
check other-rules.replay 2 "recorded under rules version 99"
check absurd-run.replay 2 "absurd run of answers"
check corrupt.replay 2 "unknown answer tag"
check huge.replay 2 "too large"
check cut-answers.replay 0 "ended early"
check header-only.replay 0 "^players 0, .*ended early"
check one-answer.replay 0 "^players 0, .*ended early"
check plays-otherwise.replay 2 "asked otherwise than recorded at answer 1"
check controls.replay 2 'by \\x1b\]0;owned\\x07\\x1b\[2J;'
if grep -q $'\033' "$out/controls.replay.stderr"; then
  echo "FAIL controls.replay: a control character reached the terminal"
  failed=1
fi
check damaged.replay 2 "damaged at byte [0-9]*: block [0-9]* does not match its check"
check fifo.replay 2 "a FIFO, not a file"
check folder.replay 2 "a folder, not a file"
check device 2 "a device, not a file" /dev/zero
exit $failed
