#!/usr/bin/env bash
# The browser's game plays frame for frame as the desktop's: the native replay runner and the
# same runner in wasm (under node) replay one script, each told the artwork folder, and their
# state dumps must be identical, byte for byte. With --golden, the native dump's trace (its digest,
# then one line per entry into play and per end of a life or a level: pass, time, how it ended and
# a digest of that line) must also be the one in FILE, so that a change of behaviour shows even
# when native and wasm change together. GLUMPO_UPDATE_GOLDEN=1 writes FILE anew.
# Usage: replay-compare.sh [--golden FILE] NATIVE_REPLAY WASM_REPLAY_JS FOLDER SCRIPT [REPLAY OPTIONS...]
set -euo pipefail
golden=
if [ "${1:-}" = --golden ]; then
  golden=$2
  shift 2
fi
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
[ -n "$golden" ] || exit 0
python3 - "$out/native/state.jsonl" > "$out/trace" <<'PY'
import hashlib, json, sys
lines = open(sys.argv[1], "rb").read().splitlines()
print("all", hashlib.sha256(b"\n".join(lines) + b"\n").hexdigest()[:16], len(lines), "lines")
for number, line in enumerate(lines, 1):
    state = json.loads(line)
    if state.get("event") == "play" or state.get("end"):
        print(number, state.get("ms"), state.get("event"), state.get("end") or "-",
              hashlib.sha256(line).hexdigest()[:16])
PY
if [ "${GLUMPO_UPDATE_GOLDEN:-0}" = 1 ]; then
  cp "$out/trace" "$golden"
  echo "$golden written ($(wc -l < "$golden") lines)"
  exit 0
fi
[ -f "$golden" ] || { echo "no golden trace $golden (GLUMPO_UPDATE_GOLDEN=1 writes it)"; exit 1; }
if ! cmp -s "$out/trace" "$golden"; then
  echo "the replay's trace differs from $golden:"
  diff "$golden" "$out/trace" | head -6
  exit 1
fi
echo "the trace matches $golden ($(wc -l < "$golden") lines)"
