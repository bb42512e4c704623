#!/usr/bin/env bash
# Two builds of the same commit in two different folders, under two umasks and two time zones,
# give the same .deb, byte for byte. Clones the commit twice, runs `make package` in each clone
# and compares the packages.
# Usage: tests/package/reproducible.sh [commit, default HEAD]
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
work=$(mktemp -d "${TMPDIR:-/tmp}/glumpo-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT
# dpkg-buildflags maps the build folder out of the debug information only when its path has no
# blank, as Debian's own build folders have none.
# A group-writable umask and a private one, a time zone west of UTC and one far east of it.
build() {  # where umask zone
  local where=$1 log
  log="$work/$(dirname "$where" | tr / _).log"
  (
    umask "$2"
    git clone -q --no-checkout "$repo" "$work/$where"
    git -C "$work/$where" checkout -q "$commit"
    TZ=$3 make -C "$work/$where" package JOBS="${JOBS:-$(nproc)}"
  ) >"$log" 2>&1 || { cat "$log"; exit 1; }
}
build first/glumpo 002 America/Los_Angeles
build second/elsewhere/src 077 Pacific/Kiritimati
a=$(ls "$work"/first/glumpo/build-package/glumpo_*.deb)
b=$(ls "$work"/second/elsewhere/src/build-package/glumpo_*.deb)
sha256sum "$a" "$b"
if cmp -s "$a" "$b"; then
  echo "reproducible: the two packages of $commit are the same, byte for byte"
else
  echo "FAIL: the two packages of $commit differ"
  exit 1
fi
