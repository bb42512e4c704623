#!/usr/bin/env bash
# A recorded run plays back to the trace of the run it recorded: the script's run alone, the same
# run with --record, and the recording played must write the same state.jsonl, byte for byte.
# Prints the recording's size per ten minutes of game time.
# Usage: tests/replay/roundtrip.sh REPLAY SCRIPT [REPLAY OPTIONS...]
set -euo pipefail
replay=$1 script=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$replay" "$script" --out "$out/plain" "$@"
"$replay" "$script" --out "$out/recording" --record "$out/run.replay" "$@" > /dev/null
summary=$("$replay" "$out/run.replay" --out "$out/played")
lines=$(wc -l < "$out/plain/state.jsonl")
[ "$lines" -gt 0 ] || { echo "the run wrote no state"; exit 1; }
for run in recording played; do
  if ! cmp -s "$out/plain/state.jsonl" "$out/$run/state.jsonl"; then
    line=$(cmp "$out/plain/state.jsonl" "$out/$run/state.jsonl" | sed -n 's/.* line \([0-9]*\).*/\1/p')
    echo "the $run run differs from the plain one at line ${line:-?} of $lines:"
    echo "  plain: $(sed -n "${line:-1}p" "$out/plain/state.jsonl" | cut -c1-300)"
    echo "  $run: $(sed -n "${line:-1}p" "$out/$run/state.jsonl" | cut -c1-300)"
    exit 1
  fi
done
bytes=$(stat -c %s "$out/run.replay")
last=$(tail -1 "$out/plain/state.jsonl" | sed 's/.*"ms":\([0-9]*\).*/\1/')
echo "played back: $summary"
echo "all $lines lines agree; recording $bytes bytes for $((last / 1000)) s of game time" \
  "($((bytes * 600000 / (last > 0 ? last : 1))) bytes per ten minutes)"
