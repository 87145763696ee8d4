#!/usr/bin/env bash
# Without a desktop to show the icon on (DISPLAY unset or empty, or naming a
# display nobody serves) the program says so in one line on standard error
# and ends with status 1, at once and without a core dump, whatever
# QT_QPA_PLATFORM says.
# usage: nodisplay_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
mkdir "$work/home"

# A display number without a server: no socket in /tmp/.X11-unix.
free=90
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

failed=0
check() {
  local name=$1
  shift
  local status=0
  env -u QT_QPA_PLATFORM "$@" HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
    XDG_CONFIG_HOME="$work/home/config" timeout 10 "$deroziri" >"$work/out" 2>"$work/err" || status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || [ -s "$work/out" ] ||
    ! grep -q 'X11- oder XWayland-Desktop' "$work/err"; then
    echo "FAIL ($name): status $status, $lines lines on stderr:"
    cat "$work/err" "$work/out"
    failed=1
  fi
}

check "DISPLAY unset" -u DISPLAY
check "DISPLAY empty" DISPLAY=
check "no server on :$free" DISPLAY=":$free"
# Whatever platform the desktop asks Qt for, the icon needs X11: a missing
# display is said in the same line, never Qt's abort for a plugin.
check "QT_QPA_PLATFORM=wayland, no server on :$free" DISPLAY=":$free" QT_QPA_PLATFORM=wayland
check "QT_QPA_PLATFORM=keine-plattform, DISPLAY unset" -u DISPLAY QT_QPA_PLATFORM=keine-plattform
# A Wayland session without XWayland: the line says so.
check "a Wayland session without XWayland" -u DISPLAY WAYLAND_DISPLAY=wayland-0
grep -q 'kein XWayland' "$work/err" || { echo "FAIL: no word on XWayland: $(cat "$work/err")"; failed=1; }
# Nothing was created for a program that never ran.
[ -z "$(ls -A "$work/home")" ] || { echo "FAIL: files left: $(ls -A "$work/home")"; failed=1; }
exit $failed
