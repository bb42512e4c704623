#!/usr/bin/env bash
# The wasm replay tool on recordings that end early or are damaged, against the native one: a
# header alone, one answer, a cut inside a block, the last byte missing (in blocks and in format
# 1), and a changed byte. Each tool says one line and exits 0 or 2 (never a trap or a dump of
# its JavaScript), and both say the same and write the same state, byte for byte.
# Usage: replay-cuts.sh NATIVE_REPLAY WASM_REPLAY_JS FOLDER CORPUS
set -uo pipefail
native=$1 wasm=$2 folder=$3 corpus=$4
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cut_to() { head -c "$2" "$corpus/$1" > "$out/$3"; }
size() { stat -c %s "$corpus/$1"; }
cp "$corpus/ok-blocks-header-only.replay" "$corpus/ok-blocks-one-answer.replay" \
   "$corpus/ok-header-only.replay" "$corpus/ok-one-answer.replay" \
   "$corpus/bad-blocks-damaged-answer.replay" "$out/"
cut_to ok-window-blocks.replay 600 inside-block.replay
cut_to ok-window-blocks.replay $(($(size ok-window-blocks.replay) - 1)) last-byte.replay
cut_to ok-window.replay $(($(size ok-window.replay) - 1)) format1-last-byte.replay

# A refused file leaves no state at all.
same_state() { { [ ! -e "$1" ] && [ ! -e "$2" ]; } || cmp -s "$1" "$2"; }
failed=0
for file in "$out"/*.replay; do
  name=$(basename "$file")
  for tool in native wasm; do
    mkdir -p "$out/$name.$tool"
    if [ $tool = native ]; then
      "$native" "$file" --folder "$folder" --out "$out/$name.$tool" > "$out/$name.$tool.said" 2>&1
    else
      node --no-experimental-fetch "$wasm" "$file" --folder "$folder" --out "$out/$name.$tool" \
        > "$out/$name.$tool.said" 2>&1
    fi
    echo $? > "$out/$name.$tool.status"
  done
  status=$(cat "$out/$name.wasm.status")
  # The note that the recording was made with other artwork than today's comes beside its line.
  said=$(grep -v 'recorded with other artwork' "$out/$name.wasm.said")
  if { [ "$status" != 0 ] && [ "$status" != 2 ]; } || [ "$(wc -l <<< "$said")" != 1 ]; then
    echo "FAIL $name: the wasm tool exited $status and said: $(head -c 600 <<< "$said")"
    failed=1
  elif ! cmp -s "$out/$name.native.said" "$out/$name.wasm.said" ||
       [ "$(cat "$out/$name.native.status")" != "$status" ] ||
       ! same_state "$out/$name.native/state.jsonl" "$out/$name.wasm/state.jsonl"; then
    echo "FAIL $name: native (status $(cat "$out/$name.native.status"): $(cat "$out/$name.native.said"))" \
      "and wasm (status $status: $said) differ"
    failed=1
  else
    echo "ok   $name: status $status, $said"
  fi
done
exit $failed
