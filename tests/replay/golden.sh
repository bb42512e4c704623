#!/usr/bin/env bash
# Replays game.txt and compares the notable lines of its state dump with golden.jsonl: every
# entry into play, every pass that ends a life or a level, and every 50th pass.
# GLUMPO_UPDATE_GOLDEN=1 writes the golden file anew.
# Usage: tests/replay/golden.sh [path of glumpo-replay, default build/glumpo-replay]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
replay=${1:-$here/../../build/glumpo-replay}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$replay" "$here/game.txt" --out "$out" --until 60000
awk '/"event":"play"/ || /"end":"/ || (/"event":"pass"/ && ++n % 50 == 1)' "$out/state.jsonl" \
  > "$out/notable.jsonl"
if [ "${GLUMPO_UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$out/notable.jsonl" "$here/golden.jsonl"
  echo "golden.jsonl written ($(wc -l < "$here/golden.jsonl") lines)"
  exit 0
fi
# The same script must give the same output, byte for byte.
"$replay" "$here/game.txt" --out "$out/again" --until 60000
cmp -s "$out/state.jsonl" "$out/again/state.jsonl" || { echo "two runs differ"; exit 1; }
if ! cmp -s "$out/notable.jsonl" "$here/golden.jsonl"; then
  line=$(cmp "$out/notable.jsonl" "$here/golden.jsonl" | sed -n 's/.* line \([0-9]*\).*/\1/p')
  echo "replay differs from golden.jsonl at line ${line:-?}:"
  echo "  got:      $(sed -n "${line:-1}p" "$out/notable.jsonl" | cut -c1-400)"
  echo "  expected: $(sed -n "${line:-1}p" "$here/golden.jsonl" | cut -c1-400)"
  exit 1
fi
echo "replay matches golden.jsonl ($(wc -l < "$here/golden.jsonl") lines)"
