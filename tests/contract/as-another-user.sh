#!/usr/bin/env bash
# Runs the named tests of a test program as an unprivileged user, for what root never meets
# (root reads every folder). As root, through setpriv or runuser as nobody; as another user, as
# that user. Exits 77 (skipped) when no unprivileged user can be had, or when the tests skipped.
# Usage: as-another-user.sh <test program> <gtest filter>
set -u
program=$1
filter=$2
run=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody >/dev/null 2>&1; then
    echo "SKIP: no user nobody"
    exit 77
  fi
  group=$(id -gn nobody)
  if command -v setpriv >/dev/null 2>&1; then
    run=(setpriv --reuid=nobody --regid="$group" --clear-groups --)
  elif command -v runuser >/dev/null 2>&1; then
    run=(runuser -u nobody --)
  else
    echo "SKIP: neither setpriv nor runuser"
    exit 77
  fi
fi
# Nobody may not be able to read the build folder: then there is nothing to run it as.
if ! "${run[@]}" test -x "$program"; then
  echo "SKIP: $program cannot be run as $("${run[@]}" id -un)"
  exit 77
fi
out=$(cd / && TMPDIR=/tmp TEST_TMPDIR=/tmp "${run[@]}" "$program" --gtest_filter="$filter" 2>&1)
status=$?
echo "$out"
[ "$status" -ne 0 ] && exit "$status"
if ! grep -q '^\[  PASSED  \] [1-9]' <<<"$out" || grep -q '^\[  SKIPPED \]' <<<"$out"; then
  echo "SKIP: the tests did not run as $("${run[@]}" id -un)"
  exit 77
fi
exit 0
