#!/usr/bin/env bash
# End to end: the remembered icon position under window managers that put a
# frame around the icon (twm, openbox). With "BenutzerXY" on, the program is
# started five times under each; every start must show the icon where the
# settings file says and leave the same X and Y behind.
# usage: e2e_position.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs twm openbox xdotool xwininfo

start_desktop
# twm places windows where they ask only when told so.
printf 'UsePPosition "on"\nRandomPlacement\n' >"$work/twmrc"

# The icon is inside a frame of the window manager: its parent is not the root.
framed() { [ "$(frame_of "$1")" != "$1" ]; }

for wm in twm openbox; do
  start_wm "$wm" "$work/twmrc"
  settings BenutzerXY=Ja X=300 Y=200

  for run in 1 2 3 4 5; do
    "$deroziri" >"$work/$wm-$run.out" 2>&1 &
    app_pid=$!
    pids+=("$app_pid")
    wait_for 10 icon_shows || fail "$wm, start $run: no icon"
    icon=$(icon_window)
    framed "$icon" || fail "$wm put no frame around the icon"
    # The repaint after showing saves the position; let the frame settle first.
    sleep 0.7
    read -r x y _ _ < <(geometry "$icon")
    shown="$x $y"
    end_deroziri "$app_pid" "$wm, start $run"
    pids=("$wm_pid")  # an ended process's id may soon be another's
    [ "$shown" = "300 200" ] || fail "$wm, start $run: icon shown at $shown, not at 300 200"
    [ "$(ini_key X) $(ini_key Y)" = "300 200" ] || fail "$wm, start $run: saved $(ini_key X) $(ini_key Y)"
  done
  stop_wm
done
echo "PASS"
