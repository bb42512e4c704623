#!/usr/bin/env bash
# The Debian package as a distribution and a user meet it: lintian, pedantic, and appstreamcli,
# off line, report no error and no warning (their remaining notes are printed); installed, the
# menu entry's command starts the game, which finds its files; removed and purged, it leaves
# nothing behind. The install goes into the running system, so it runs
# only as root, only when asked (CI=true, as on CI's fresh machine, or GLUMPO_INSTALL_TEST=1)
# and only where no glumpo package is installed already.
# Usage: tests/package/deb.sh <glumpo_*.deb>
set -u
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if command -v lintian >/dev/null 2>&1; then
  # Errors and warnings fail; the informational and pedantic tags are advice.
  lintian --pedantic --display-info --fail-on error,warning "$deb" >"${TMPDIR:-/tmp}/glumpo-lintian.$$" 2>&1
  status=$?
  report=$(grep -v 'running with root privileges' "${TMPDIR:-/tmp}/glumpo-lintian.$$")
  rm -f "${TMPDIR:-/tmp}/glumpo-lintian.$$"
  [ "$status" -eq 0 ] || fail "lintian: $report"
  [ -n "$report" ] && echo "$report"
  [ "$status" -eq 0 ] && echo "lintian --pedantic: no error, no warning"
else
  echo "SKIP lintian: not installed"
fi

# The metadata as software centres read it, from the package itself; no network, so the links
# it would follow cannot be checked, nor can there be any to a host that does not exist.
if command -v appstreamcli >/dev/null 2>&1; then
  unpacked=$(mktemp -d "${TMPDIR:-/tmp}/glumpo-unpacked.XXXXXX")
  dpkg-deb --extract "$deb" "$unpacked"
  metainfo=$unpacked/usr/share/metainfo/org.glumpo.glumpo.metainfo.xml
  if [ ! -s "$metainfo" ]; then
    fail "no metainfo in the package"
  elif appstreamcli validate --no-net --pedantic "$metainfo" >"$unpacked/validate.log" 2>&1; then
    echo "appstreamcli validate --no-net --pedantic: valid"
    grep -E '^[IP]:' "$unpacked/validate.log"
  else
    fail "appstreamcli validate --no-net: $(cat "$unpacked/validate.log")"
  fi
  rm -rf "$unpacked"
else
  echo "SKIP appstreamcli: not installed"
fi

# Modes as a distribution ships them, whatever the builder's umask: folders 0755, files 0644,
# the program 0755, all owned by root.
odd=$(dpkg-deb --contents "$deb" | awk '
  $2 != "root/root" { print; next }
  /^d/ { if ($1 != "drwxr-xr-x") print; next }
  $6 == "./usr/games/glumpo" { if ($1 != "-rwxr-xr-x") print; next }
  $1 != "-rw-r--r--" { print }')
if [ -n "$odd" ]; then
  fail "entries of the package with unusual modes or owners:
$odd"
else
  echo "modes: folders 0755, files 0644, the program 0755, all root's"
fi

if [ "${CI:-}" != true ] && [ "${GLUMPO_INSTALL_TEST:-}" != 1 ]; then
  echo "SKIP install: installs into this system; set GLUMPO_INSTALL_TEST=1 to let it"
  [ "$failures" -eq 0 ]
  exit
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP install: needs root"
  [ "$failures" -eq 0 ]
  exit
fi
if dpkg-query -W -f='${Status}' glumpo 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP install: a glumpo package is installed already"
  [ "$failures" -eq 0 ]
  exit
fi

snapshot() { find /usr /etc /opt /var/games -xdev 2>/dev/null | sort; }
work=$(mktemp -d "${TMPDIR:-/tmp}/glumpo-deb.XXXXXX")
snapshot >"$work/before"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq --no-install-recommends "$deb" </dev/null >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install"; }

entry=/usr/share/applications/org.glumpo.glumpo.desktop
command=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null)
[ -n "$command" ] || fail "no Exec line in $entry"
[ -x /usr/games/glumpo ] || fail "no /usr/games/glumpo"

# The menu's command, as a desktop runs it: by name on the usual path, from the home folder.
(
  . "$here/../e2e/xvfb-session.sh"
  require_tools Xvfb xdotool import convert od xprop
  failure_prefix=package
  . "$here/../e2e/window-checks.sh"
  start_xvfb
  mkdir -p "$e2e_dir/home"
  cat >"$e2e_dir/menu" <<MENU
#!/bin/sh
cd "$e2e_dir/home" && HOME="$e2e_dir/home" PATH=/usr/local/bin:/usr/bin:/bin:/usr/games exec $command
MENU
  chmod +x "$e2e_dir/menu"
  glumpo="$e2e_dir/menu"
  start_game
  for _ in $(seq 50); do
    shot "$e2e_dir/title.png"
    [ "$(count_exact "$e2e_dir/title.png" 38 256 479 285 255 255 0)" -gt 20 ] && break
    sleep 0.1
  done
  [ "$(count_exact "$e2e_dir/title.png" 38 256 479 285 255 255 0)" -gt 20 ] ||
    fail "the menu's command shows no title"
  # The window icon is read from /usr/share/games/glumpo: the files were found.
  xprop -id "$wid" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON 2>/dev/null | grep -q '= 16, 16, ' ||
    fail "the installed game did not find its files (no window icon)"
  expect_clean_exit_after_esc
  exit "$failures"
) || fail "the menu's command"

dpkg --purge glumpo >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
snapshot >"$work/after"
left=$(comm -13 "$work/before" "$work/after")
[ -z "$left" ] || fail "left behind after the purge: $left"
gone=$(comm -23 "$work/before" "$work/after")
[ -z "$gone" ] || fail "gone after the install and purge: $gone"
rm -rf "$work"

[ "$failures" -eq 0 ] && echo "package: lintian clean, installs, starts from the menu, purges without a trace"
[ "$failures" -eq 0 ]
