#!/usr/bin/env bash
# The executable answers --help and --version on standard output with status 0 and refuses
# anything else with one line on standard error and status 2, all before it looks for a display.
# Usage: command-line.sh <path of glumpo>
set -u
glumpo=$1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

check() {  # expected-status stdout-pattern stderr-pattern args...
  local status=$1 outPattern=$2 errPattern=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY "$glumpo" "$@" >"$out" 2>"$err" </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "glumpo $*: status $got, not $status"
  if [ -n "$outPattern" ]; then grep -q -- "$outPattern" "$out" || fail "glumpo $*: no '$outPattern' on standard output"
  else [ -s "$out" ] && fail "glumpo $*: wrote to standard output"; fi
  if [ -n "$errPattern" ]; then grep -q -- "$errPattern" "$err" || fail "glumpo $*: no '$errPattern' on standard error"
  else [ -s "$err" ] && fail "glumpo $*: wrote to standard error: $(head -c 200 "$err")"; fi
}

check 0 '^Usage: glumpo' '' --help
check 0 '^glumpo [0-9]' '' --version
check 2 '' "^glumpo: unknown option '--bogus'; see glumpo --help$" --bogus
[ "$(wc -l <"$err")" -eq 1 ] || fail "glumpo --bogus: $(wc -l <"$err") lines on standard error, not one"
check 2 '' "unknown option 'x'" x
# A full standard output is a failure, not a success.
if [ -w /dev/full ]; then
  "$glumpo" --help >/dev/full 2>/dev/null
  [ $? -ne 0 ] || fail "glumpo --help >/dev/full: status 0"
fi
# Without arguments it goes on to look for a display, and says it found none.
check 1 '' 'cannot open a window'

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
[ "$failures" -eq 0 ]
