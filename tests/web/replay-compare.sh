#!/usr/bin/env bash
# The browser's game plays frame for frame as the desktop's: the native replay runner and the
# same runner in wasm (under node) replay one script, each told the artwork folder, and their
# state dumps must be identical, byte for byte.
# Usage: replay-compare.sh NATIVE_REPLAY WASM_REPLAY_JS FOLDER SCRIPT [REPLAY OPTIONS...]
set -euo pipefail
native=$1 wasm=$2 folder=$3 script=$4
shift 4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$native" "$script" --folder "$folder" --out "$out/native" "$@"
# Node's own fetch would take over loading the wasm file.
node --no-experimental-fetch "$wasm" "$script" --folder "$folder" --out "$out/wasm" "$@"
lines=$(wc -l < "$out/native/state.jsonl")
[ "$lines" -gt 0 ] || { echo "the native replay wrote no state"; exit 1; }
if ! cmp -s "$out/native/state.jsonl" "$out/wasm/state.jsonl"; then
  line=$(cmp "$out/native/state.jsonl" "$out/wasm/state.jsonl" | sed -n 's/.* line \([0-9]*\).*/\1/p')
  echo "wasm and native differ at line ${line:-?} of $lines:"
  echo "  native: $(sed -n "${line:-1}p" "$out/native/state.jsonl" | cut -c1-400)"
  echo "  wasm:   $(sed -n "${line:-1}p" "$out/wasm/state.jsonl" | cut -c1-400)"
  exit 1
fi
echo "wasm and native agree on all $lines lines ($(grep -c '"event":"play"' "$out/native/state.jsonl") plays," \
  "last pass at $(tail -1 "$out/native/state.jsonl" | sed 's/.*"ms":\([0-9]*\).*/\1/') ms)"
