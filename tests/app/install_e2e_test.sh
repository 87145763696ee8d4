#!/usr/bin/env bash
# The install: `cmake --install` into a DESTDIR puts the program, a valid
# menu entry naming it by its installed path, and the class icon into the
# prefix; the installed program starts under Xvfb with nothing of the source
# or build tree, shows its icon and ends on SIGTERM.
# usage: install_e2e_test.sh <build dir> <source dir>
set -euo pipefail
build=$(realpath "$1")
source_dir=$(realpath "$2")
source "$(dirname "$0")/e2e_lib.sh"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$work/root
DESTDIR=$root cmake --install "$build" >"$work/install.out" 2>&1 || fail "cmake --install failed"
program=$root$prefix/bin/deroziri
entry=$root$prefix/share/applications/deroziri.desktop
[ -x "$program" ] || fail "no program at $program"
[ -f "$entry" ] || fail "no menu entry at $entry"
desktop-file-validate "$entry" >"$work/validate.out" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate.out")"
grep -qx "Exec=$prefix/bin/deroziri" "$entry" || fail "Exec line: $(grep Exec "$entry")"
grep -qx 'Categories=Utility;Clock;' "$entry" || fail "categories: $(grep Categories "$entry")"
grep -q '^Comment=.*Uhr' "$entry" || fail "no German comment"
for size in 36 72; do
  png=$root$prefix/share/icons/hicolor/${size}x${size}/apps/deroziri.png
  [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png"
done
grep -q '<svg' "$root$prefix/share/icons/hicolor/scalable/apps/deroziri.svg" || fail "no SVG icon"
readelf -d "$program" | grep -E 'RPATH|RUNPATH' | grep -q -e "$build" -e "$source_dir" &&
  fail "the program looks for libraries in the build tree"

start_desktop
printf '[Allgemeines]\r\n' >"$config_dir/deroziri.INI"
"$program" >"$work/deroziri.out" 2>&1 &
pid=$!
pids+=("$pid")
wait_for 20 icon_shows || fail "the installed program shows no icon"
[ "$(readlink "/proc/$pid/exe")" = "$program" ] || fail "runs as $(readlink "/proc/$pid/exe")"
if grep -e "$build/" -e "$source_dir/" "/proc/$pid/maps" >"$work/maps.out"; then
  fail "maps files of the source or build tree: $(head -3 "$work/maps.out")"
fi
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pids=()
[ "$status" -eq 0 ] || fail "ended with status $status"
echo PASS
