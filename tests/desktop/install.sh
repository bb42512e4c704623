#!/usr/bin/env bash
# The installed tree: `cmake --install` into a scratch prefix holds the program in games/, its
# artwork, icon and help page in share/games/glumpo/, the desktop entry, icons, metadata, man page
# and changelog, each well formed; with "run", the installed game is started in a private Xvfb
# and must show the enhanced title and its icon, which it only can when it finds its files.
# Usage: install.sh <build folder> [run]
set -u
build=$1
mode=${2:-tree}
here=$(cd "$(dirname "$0")" && pwd)

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/glumpo-install.XXXXXX")
cleanup_prefix() { rm -rf "$prefix"; }
trap cleanup_prefix EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install"
  exit 1
fi
rm -f "$prefix.log"

if [ "$mode" = tree ]; then
  [ -x "$prefix/games/glumpo" ] && [ -f "$prefix/games/glumpo" ] || fail "games/glumpo is no executable"
  [ "$(ls "$prefix/games")" = glumpo ] || fail "games/ holds more than the program: $(ls "$prefix/games")"
  for f in glumpopics.jpg level1.jpg level2.jpg level3.jpg level4.jpg level5.jpg \
    level6.jpg level7.jpg level8.jpg levelold.gif glumpo-32.png how-to-play.html; do
    [ -s "$prefix/share/games/glumpo/$f" ] || fail "share/games/glumpo/$f is missing"
  done
  cmp -s "$build/glumpopics.jpg" "$prefix/share/games/glumpo/glumpopics.jpg" ||
    fail "installed sprite sheet differs from the built one"
  gzip -dc "$prefix/share/doc/glumpo/changelog.gz" 2>/dev/null | head -n 1 | grep -q '^glumpo (' ||
    fail "no changelog in share/doc/glumpo"

  desktop=$prefix/share/applications/org.glumpo.glumpo.desktop
  [ -s "$desktop" ] || fail "no desktop entry"
  grep -qx 'Exec=glumpo' "$desktop" || fail "desktop entry does not run glumpo"
  grep -qx 'Icon=glumpo' "$desktop" || fail "desktop entry does not name the icon"
  grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "desktop entry categories"
  # Task bars tie the window to the entry by its class (the game sets it to the entry's id).
  grep -qx 'StartupWMClass=org.glumpo.glumpo' "$desktop" || fail "desktop entry names no window class"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
  fi

  for size in 16 24 32 48 64 128 192 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/glumpo.png
    if [ ! -s "$icon" ]; then
      fail "no ${size}x${size} icon"
      continue
    fi
    # The PNG header carries width and height as big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fail "icon for ${size}x${size} is $dims"
  done

  metainfo=$prefix/share/metainfo/org.glumpo.glumpo.metainfo.xml
  [ -s "$metainfo" ] || fail "no metainfo"
  grep -q '@' "$metainfo" && fail "metainfo has an unreplaced @VARIABLE@"
  grep -q '<launchable type="desktop-id">org.glumpo.glumpo.desktop</launchable>' "$metainfo" ||
    fail "metainfo does not name the desktop entry"
  # No address until the project has real ones: a placeholder host shows as a broken link.
  grep -q 'example\.' "$metainfo" && fail "metainfo names a placeholder address"
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" >"$prefix/validate.log" 2>&1 ||
      { cat "$prefix/validate.log"; fail "appstreamcli validate"; }
  fi

  man=$prefix/share/man/man6/glumpo.6.gz
  if gzip -t "$man" 2>/dev/null; then
    page=$(gzip -dc "$man")
    case "$page" in *'.TH GLUMPO 6'*) ;; *) fail "man page has no GLUMPO(6) title" ;; esac
    case "$page" in *F11*F10*Esc*) ;; *) fail "man page lacks the keys" ;; esac
    case "$page" in *'@'*) fail "man page has an unreplaced @VARIABLE@" ;; esac
  else
    fail "no gzip-compressed man page in share/man/man6"
  fi

  [ "$failures" -eq 0 ] && echo "installed tree: all checks passed"
  [ "$failures" -eq 0 ]
  exit
fi

# Run mode: the installed game next to a copy of the program alone in an empty folder. Only the
# installed one can find the enhanced maze picture (its title then reads ENHANCED GLUMPO, the
# lonely copy's GLUMPO CLASSIC) and its window icon.
. "$here/../e2e/xvfb-session.sh"
require_tools Xvfb xdotool import convert od md5sum xprop
start_xvfb
trap 'stop_xvfb; cleanup_prefix' EXIT

lonely=$e2e_dir/lonely
mkdir -p "$lonely"
cp "$prefix/games/glumpo" "$lonely/glumpo"

title_hash() {  # screenshot file -> hash of the title rows
  convert "$1" -crop 442x30+38+256 +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
yellow_in_title() {
  convert "$1" -crop 442x30+38+256 +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '$1 == 255 && $2 == 255 && $3 == 0 { n++ } END { print n + 0 }'
}

# Starts the program given, waits for its title, leaves the screenshot in $2 and its icon
# property in $3, then ends it.
run_and_shoot() {
  local program=$1 shot=$2 iconfile=$3 wid i
  (cd / && exec "$program") >"$e2e_dir/stdout" 2>"$e2e_dir/stderr" &
  app_pid=$!
  wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Glumpo$' 2>/dev/null | head -n 1)
  if [ -z "$wid" ]; then
    fail "$program: no window within 10 s: $(head -c 300 "$e2e_dir/stderr")"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
    return
  fi
  for i in $(seq 50); do
    import -window "$wid" "png:$shot" 2>/dev/null
    [ "$(yellow_in_title "$shot")" -gt 20 ] && break
    sleep 0.1
  done
  xprop -id "$wid" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON 2>/dev/null | head -c 100 >"$iconfile"
  xprop -id "$wid" WM_CLASS >>"$iconfile" 2>/dev/null
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
}

run_and_shoot "$prefix/games/glumpo" "$e2e_dir/installed.png" "$e2e_dir/installed.icon"
run_and_shoot "$lonely/glumpo" "$e2e_dir/lonely.png" "$e2e_dir/lonely.icon"
[ "$(yellow_in_title "$e2e_dir/installed.png")" -gt 20 ] || fail "installed game shows no title"
[ "$(yellow_in_title "$e2e_dir/lonely.png")" -gt 20 ] || fail "lonely copy shows no title"
[ "$(title_hash "$e2e_dir/installed.png")" != "$(title_hash "$e2e_dir/lonely.png")" ] ||
  fail "installed game shows the classic title: it did not find level1.jpg"
grep -q 'WM_CLASS(STRING) = "org.glumpo.glumpo", "org.glumpo.glumpo"' "$e2e_dir/installed.icon" ||
  fail "installed game's window class is not the desktop entry's id: $(grep WM_CLASS "$e2e_dir/installed.icon")"
grep -q '= 16, 16, ' "$e2e_dir/installed.icon" ||
  fail "installed game has no window icon (16 x 16 first): $(cat "$e2e_dir/installed.icon")"
grep -q '= 16, 16, ' "$e2e_dir/lonely.icon" && fail "lonely copy has an icon it cannot have found"

[ "$failures" -eq 0 ] && echo "installed game: finds its artwork in share/games/glumpo"
[ "$failures" -eq 0 ]
