#!/usr/bin/env bash
# End to end: the remembered icon position under window managers that put a
# frame around the icon (twm, openbox). With "BenutzerXY" on, the program is
# started five times under each; every start must show the icon where the
# settings file says and leave the same X and Y behind.
# usage: e2e_position.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/e2e_lib.sh"

for tool in twm openbox xdotool xwininfo; do
  command -v "$tool" >/dev/null || fail "$tool missing (scripts/deps.sh)"
done

start_desktop
ini=$config_dir/deroziri.INI
# twm places windows where they ask only when told so.
printf 'UsePPosition "on"\nRandomPlacement\n' >"$work/twmrc"

key() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }
app_gone() { ! alive "$app_pid"; }
# The icon is inside a frame of the window manager: its parent is not the root.
framed() {
  local parent root
  parent=$(xwininfo -tree -id "$1" | awk '/Parent window id/ {print $4}')
  root=$(xwininfo -root | awk '/Window id/ {print $4}')
  [ -n "$parent" ] && [ "$parent" != "$root" ]
}
on_screen() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x " " y}'
}

for wm in twm openbox; do
  case $wm in
    twm) twm -f "$work/twmrc" >"$work/wm.log" 2>&1 & ;;
    openbox) openbox >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  pids+=("$wm_pid")
  sleep 0.5
  alive "$wm_pid" || fail "$wm did not start"
  printf '[Allgemeines]\r\nBenutzerXY=Ja\r\nX=300\r\nY=200\r\n' >"$ini"

  for run in 1 2 3 4 5; do
    "$deroziri" >"$work/$wm-$run.out" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 10 icon_shows || fail "$wm, start $run: no icon"
    icon=$(icon_window)
    framed "$icon" || fail "$wm put no frame around the icon"
    # The repaint after showing saves the position; let the frame settle first.
    sleep 0.7
    shown=$(on_screen "$icon")
    kill -TERM "$app_pid"
    wait_for 10 app_gone || fail "$wm, start $run: SIGTERM did not end the program"
    wait "$app_pid" || fail "$wm, start $run: exit status $?"
    pids=("$wm_pid")  # an ended process's id may soon be another's
    [ "$shown" = "300 200" ] || fail "$wm, start $run: icon shown at $shown, not at 300 200"
    [ "$(key X) $(key Y)" = "300 200" ] || fail "$wm, start $run: saved $(key X) $(key Y)"
  done

  kill -TERM "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  pids=()
done
echo "PASS"
