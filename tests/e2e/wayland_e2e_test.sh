#!/usr/bin/env bash
# End to end under a Wayland compositor: weston, itself a window on Xvfb (so
# that it has a pointer), runs Xwayland for X programs. With the desktop's
# QT_QPA_PLATFORM=wayland the clock shows at its remembered place on
# Xwayland, and a double click on it opens the execution list.
# usage: wayland_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs weston Xwayland xdotool xwininfo

start_desktop
outer=$DISPLAY

weston --backend=x11-backend.so --use-pixman --xwayland --socket=deroziri-test \
  --width=640 --height=480 >"$work/weston.out" 2>&1 &
pids+=($!)
listening() { grep -q 'xserver listening on display' "$work/weston.out"; }
wait_for 15 listening || fail "weston started no Xwayland"
inner=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.out" | head -n1)

settings BenutzerXY=Ja X=300 Y=200
env DISPLAY="$inner" WAYLAND_DISPLAY=deroziri-test QT_QPA_PLATFORM=wayland "$deroziri" \
  >"$work/app.out" 2>&1 &
app_pid=$!
pids+=("$app_pid")
export DISPLAY=$inner
wait_for 20 icon_shows || fail "no icon on Xwayland"
icon=$(icon_window)
sleep 0.5
read -r x y _ _ < <(geometry "$icon")
place="$x $y"
[ "$place" = "300 200" ] || fail "the icon shows at $place, not at its remembered 300 200"

# weston follows the Xvfb pointer by its moves: into the corner first, so
# that it is where Xvfb's is.
export DISPLAY=$outer
xdotool mousemove 639 479
sleep 0.2
xdotool mousemove 0 0
sleep 0.2
xdotool mousemove 318 218
sleep 0.3
xdotool click --repeat 2 --delay 100 1
export DISPLAY=$inner
wait_for 10 window_shown 'Ausf.*hrungsliste' || fail "a double click on the icon opened no execution list"
alive "$app_pid" || fail "the program ended"
echo "PASS"
