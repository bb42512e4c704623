#!/usr/bin/env bash
# The replay tool on bad recordings: one line naming the reason and exit status 2, never a crash
# or a hang; a recording cut inside its answers plays what it holds and says it ended early.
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

failed=0
check() {  # FILE STATUS TEXT
  local status=0
  timeout 60 "$replay" "$out/$1" --out "$out/$1.out" > "$out/$1.stdout" 2> "$out/$1.stderr" || status=$?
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
exit $failed
