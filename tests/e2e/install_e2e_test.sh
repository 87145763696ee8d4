#!/usr/bin/env bash
# The install, as a packager and as a user do it:
#   1. `cmake --install` into a DESTDIR puts the program, a valid menu entry
#      naming it by its installed path (without the DESTDIR), the class icon,
#      valid AppStream metainfo, the manual pages (English, German) and the
#      README they name into the configured prefix.
#   2. `cmake --install --prefix` into another prefix (with a blank in it):
#      the menu entry names the program there; started as a desktop would
#      start it from that entry, the installed program shows its icon with
#      nothing of the source or build tree, and switching "automatisch
#      starten" on writes an autostart entry and a load line naming it too,
#      also after an upgrade replaced the file while it ran. It ends on
#      SIGTERM.
# usage: install_e2e_test.sh <build dir> <source dir>
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
source "$(dirname "$0")/lib.sh"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")

# checks_files ROOT PREFIX: what an install into PREFIX under ROOT holds.
check_files() {
  local root=$1 prefix=$2
  [ -x "$root$prefix/bin/deroziri" ] || fail "no program at $root$prefix/bin/deroziri"
  local entry=$root$prefix/share/applications/deroziri.desktop
  [ -f "$entry" ] || fail "no menu entry at $entry"
  desktop-file-validate "$entry" >"$work/validate.out" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.out")"
  grep -qx 'Categories=Utility;Clock;' "$entry" || fail "categories: $(grep Categories "$entry")"
  grep -q '^Comment=.*Uhr' "$entry" || fail "no German comment"
  for size in 36 72; do
    local png=$root$prefix/share/icons/hicolor/${size}x${size}/apps/deroziri.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png"
  done
  grep -q '<svg' "$root$prefix/share/icons/hicolor/scalable/apps/deroziri.svg" || fail "no SVG icon"
  local metainfo
  metainfo=$(echo "$root$prefix"/share/metainfo/*.metainfo.xml)
  [ -f "$metainfo" ] || fail "no metainfo in $root$prefix/share/metainfo"
  appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.out" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.out")"
  grep -q '<launchable type="desktop-id">deroziri.desktop</launchable>' "$metainfo" ||
    fail "the metainfo names no menu entry deroziri.desktop"
  local page
  for page in man1/deroziri.1 de/man1/deroziri.1; do
    page=$root$prefix/share/man/$page
    [ -f "$page" ] || fail "no manual page $page"
    man --warnings -l "$page" 2>"$work/man.out" >/dev/null || fail "man -l $page failed"
    [ ! -s "$work/man.out" ] || fail "man --warnings -l $page: $(cat "$work/man.out")"
  done
  grep -q '^\.SH OPTIONEN' "$root$prefix/share/man/de/man1/deroziri.1" || fail "the German page has no OPTIONEN"
  # The README the pages name for the details, and what they tell of the
  # notifications, the window of skipped runs and the channel.
  [ -f "$root$prefix/share/doc/deroziri/README.md" ] || fail "no README in share/doc/deroziri"
  # Its pictures beside it, so that its links hold.
  local picture
  for picture in $(grep -o 'docs/[A-Za-z0-9_.-]*\.png' "$root$prefix/share/doc/deroziri/README.md" | sort -u); do
    [ -f "$root$prefix/share/doc/deroziri/$picture" ] || fail "the README shows $picture, not installed"
  done
  local text word
  for page in man1/deroziri.1 de/man1/deroziri.1; do
    text=$(man -l "$root$prefix/share/man/$page" 2>/dev/null | col -b | tr -s ' \n' ' ')
    for word in share/doc/deroziri/README.md deroziri.SNZ 'In 10 Minuten erneut' \
      'Verpasste Ausf' Verpasst= Benachrichtigung= XDG_RUNTIME_DIR 'bereits aktiv'; do
      case $text in *"$word"*) ;; *) fail "$page does not tell of $word" ;; esac
    done
  done
}

# exec_of ENTRY: the Exec key's value with the string escapes undone.
exec_of() { sed -n 's/^Exec=//p' "$1" | sed 's/\\\\/\\/g'; }

# 1.
root=$work/root
DESTDIR=$root cmake --install "$build" >"$work/install.out" 2>&1 || fail "cmake --install failed"
check_files "$root" "$prefix"
[ "$(exec_of "$root$prefix/share/applications/deroziri.desktop")" = "$prefix/bin/deroziri" ] ||
  fail "Exec line with DESTDIR: $(grep Exec "$root$prefix/share/applications/deroziri.desktop")"
program=$root$prefix/bin/deroziri
readelf -d "$program" | grep -E 'RPATH|RUNPATH' | grep -q -e "$build" -e "$source_dir" &&
  fail "the program looks for libraries in the build tree"

# 2.
own="$work/pre fix"
cmake --install "$build" --prefix "$own" >"$work/install.out" 2>&1 || fail "cmake --install --prefix failed"
check_files "" "$own"
entry=$own/share/applications/deroziri.desktop
grep -qx "Exec=\"$own/bin/deroziri\"" "$entry" || fail "Exec line with --prefix: $(grep Exec "$entry")"
program=$own/bin/deroziri

start_desktop
settings
# As a desktop starts an entry: Exec's words unquoted (the rules of the
# desktop entry's quoting are the shell's for double quotes), no shell.
eval "set -- $(exec_of "$entry")"
"$@" >"$work/deroziri.out" 2>&1 &
pid=$!
pids+=("$pid")
wait_for 20 icon_shows || fail "the installed program shows no icon"
[ "$(readlink "/proc/$pid/exe")" = "$program" ] || fail "runs as $(readlink "/proc/$pid/exe")"
if grep -e "$build/" -e "$source_dir/" "/proc/$pid/maps" >"$work/maps.out"; then
  fail "maps files of the source or build tree: $(head -3 "$work/maps.out")"
fi

# A package upgrade while it runs (the new file renamed over the old one):
# the path it took at its start still names the installed program.
cp "$program" "$program.new"
mv "$program.new" "$program"
icon=$(icon_window)
open_settings
click_at 187 58   # 140 "automatisch starten"
click_at 242 112  # "Übernehmen"
wait_for 10 closed || fail "the settings dialog did not close"
autostart=$work/config/autostart/deroziri.desktop
written() { [ -f "$autostart" ]; }
wait_for 5 written || fail "no autostart entry"
[ "$(exec_of "$autostart")" = "\"$program\"" ] || fail "autostart Exec: $(grep Exec "$autostart")"
desktop-file-validate "$autostart" >"$work/validate.out" 2>&1 || fail "autostart entry: $(cat "$work/validate.out")"
load=$(tr -d '\r' <"$config_dir/WIN.INI" | sed -n 's/^load=//Ip')
[ "$load" = "\"$program\" " ] || [ "$load" = "\"$program\"" ] || fail "load line: '$load'"

end_deroziri "$pid"
pids=()
echo PASS
