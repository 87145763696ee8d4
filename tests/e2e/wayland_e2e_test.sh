#!/usr/bin/env bash
# End to end under a Wayland compositor: weston, itself a window on Xvfb (so
# that it has a pointer), runs Xwayland for X programs. With the desktop's
# QT_QPA_PLATFORM=wayland the clock shows at its remembered place on
# Xwayland, and a double click on it opens the execution list; the about box
# and the message boxes are centred on the screen as the dialogs are.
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
xdotool key Escape
wait_for 10 window_gone 'Ausf.*hrungsliste' || fail "the list did not close"

# Centred on the screen as a dialog is, whatever weston would choose: the
# about box of a first start and a message box (a second start's refusal).
# weston's frame adds a title bar and a shadow: the frame's middle lies a few
# pixels right of and below the screen's.
centred() {
  local x y w h
  read -r x y w h < <(geometry "$(frame_of "$1")")
  local dx=$((x + w / 2 - 320)) dy=$((y + h / 2 - 240))
  [ "${dx#-}" -le 16 ] && [ "${dy#-}" -le 24 ]
}
# start_showing NAME TITLE WHAT: another start of the program shows the
# window of that title centred.
start_showing() {
  env DISPLAY="$inner" WAYLAND_DISPLAY=deroziri-test "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
  wait_for 20 window_shown "$2" || fail "no $3"
  local window
  window=$(window_named "$2")
  sleep 0.5
  centred "$window" || fail "the $3 lies at $(geometry "$(frame_of "$window")")"
}
start_showing refused 'Ausf.*hrungsfehler' "message box"
end_deroziri "$app_pid"
kill -TERM "${pids[-1]}"
rm -f "$ini"
start_showing first 'ber Deroziri' "about box of a first start"
echo "PASS"
