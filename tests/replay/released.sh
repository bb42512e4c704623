#!/usr/bin/env bash
# Every recording of a released rules version (tests/replay/released/) plays to the summary kept
# beside it, or is refused at its header naming both versions: never played part way.
# Usage: tests/replay/released.sh REPLAY
set -uo pipefail
replay=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
count=0
for recording in "$here"/released/*.replay; do
  name=$(basename "$recording" .replay)
  count=$((count + 1))
  status=0
  # A released recording was made with the artwork of its day: the note that today's differs is
  # no part of what it says.
  said=$("$replay" "$recording" --out "$out/$name" 2>&1 | grep -v 'recorded with other artwork';
         exit "${PIPESTATUS[0]}") || status=$?
  if [ "$status" = 0 ] && [ "$said" = "$(cat "$here/released/$name.summary")" ]; then
    echo "ok   $name plays to its summary: $said"
  elif [ "$status" = 2 ] &&
       [[ "$said" =~ recorded\ under\ rules\ version\ ([0-9]+)\ by\ .*\;\ this\ build\ plays\ version\ ([0-9]+)$ ]] &&
       [ "${BASH_REMATCH[1]}" != "${BASH_REMATCH[2]}" ] && [ "$(wc -l <<< "$said")" = 1 ]; then
    echo "ok   $name is refused at its header: $said"
  else
    echo "FAIL $name: status $status, said: $said"
    echo "     (wanted: $(cat "$here/released/$name.summary"))"
    failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "FAIL no released recordings"; failed=1; }
exit $failed
