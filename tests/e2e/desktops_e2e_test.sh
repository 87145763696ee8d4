#!/usr/bin/env bash
# End to end: the icon at home on real desktops. Under openbox with four
# virtual desktops it shows on each, also after openbox restarts; minimising
# the execution list leaves the clock on the desktop; the about box cannot be
# maximised. Under twm's title bar the framed icon lies wholly on the screen.
# At QT_SCALE_FACTOR=2 the icon is on the screen, follows the pointer and
# comes back to its place. QT_QPA_PLATFORM=wayland with an X display, and a
# session manager's restart command (-session ID), start the clock as usual;
# a session manager's checkpoint does not list it for a restart.
# usage: desktops_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs twm openbox xdotool xwininfo xprop xsm iceauth

start_desktop
stop_app() {
  end_deroziri "$app_pid"
  pids=("${wm_pid:-}")
}
double_click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click --repeat 2 --delay 80 1
}

# --- openbox: every virtual desktop, also after a restart of openbox
settings
start_wm openbox
[ "$(xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $3}')" -ge 4 ] || fail "openbox has one desktop"
start_clock "$deroziri"
[ "$(xprop -id "$icon" _NET_WM_DESKTOP | awk '{print $3}')" = 4294967295 ] ||
  fail "the icon is not on all desktops: $(xprop -id "$icon" _NET_WM_DESKTOP)"
for desktop in 1 2 3 0; do
  xdotool set_desktop "$desktop"
  wait_for 3 viewable "$icon" || fail "the icon is gone on desktop $desktop"
done
openbox --restart
sleep 1
xdotool set_desktop 2
wait_for 3 viewable "$icon" || fail "after openbox restarted, the icon is gone on desktop 2"
xdotool set_desktop 0

# The execution list minimised: the clock stays, and so does the list.
read -r ix iy _ _ < <(geometry "$icon")
double_click $((ix + 18)) $((iy + 18))
wait_for 10 window_shown 'Ausf.*hrungsliste' || fail "no execution list"
list=$(window_named 'Ausf.*hrungsliste')
xdotool windowminimize "$list"
sleep 1
viewable "$icon" || fail "minimising the execution list took the clock away"
wait_for 3 viewable "$list" || fail "the execution list stays minimised, the clock cannot be used"
xdotool windowactivate --sync "$list" key Escape 2>/dev/null || xdotool key Escape
wait_for 5 window_gone 'Ausf.*hrungsliste' || fail "the list did not close"
# The icon itself, iconified by the window manager, comes back.
xdotool windowminimize "$icon"
sleep 1
wait_for 3 viewable "$icon" || fail "the iconified clock did not come back"

# The about box: fixed in size, so it cannot be maximised.
xdotool mousemove $((ix + 18)) $((iy + 18)) click 1
sleep 1
xdotool key Up Return  # the menu's last item
wait_for 10 window_shown 'ber Deroziri' || fail "no about box"
about=$(window_named 'ber Deroziri')
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
case $actions in *MAXIMIZE* | *RESIZE*) fail "the about box can be sized: $actions" ;; esac
xdotool key Return
wait_for 5 window_gone 'ber Deroziri' || fail "the about box did not close"
stop_app
stop_wm

# --- twm: the framed icon wholly on the screen, at its first place and at
# every remembered one, the icon itself where it was remembered.
# twm's own defaults: transient windows (the icon) get a title bar too.
start_wm twm
settings
start_clock "$deroziri"
[ "$(frame_of "$icon")" != "$icon" ] || fail "twm put no frame around the icon"
whole_on_screen "$icon" || fail "twm: the framed icon is off the screen: $(geometry "$(frame_of "$icon")")"
stop_app
for place in "300 200" "620 470" "0 0"; do
  read -r x y <<<"$place"
  settings BenutzerXY=Ja "X=$x" "Y=$y"
  start_clock "$deroziri"
  whole_on_screen "$icon" || fail "twm, $place: the framed icon is off the screen"
  read -r ix iy _ _ < <(geometry "$icon")
  if [ "$place" = "300 200" ]; then
    [ "$ix $iy" = "300 200" ] || fail "twm: the icon shows at $ix $iy, not at 300 200"
  fi
  stop_app
  [ "$(ini_key X) $(ini_key Y)" = "$ix $iy" ] || fail "twm, $place: saved $(ini_key X) $(ini_key Y), shown at $ix $iy"
done
stop_wm

# --- scale 2: a 72-pixel icon on the screen, following the pointer, and back
# at its place (X and Y in Qt's logical pixels) at the next start.
start_wm openbox
settings BenutzerXY=Ja
start_clock env QT_SCALE_FACTOR=2 "$deroziri"
read -r ix iy iw ih < <(geometry "$icon")
[ "$iw $ih" = "72 72" ] || fail "scale 2: the icon is ${iw}x$ih"
whole_on_screen "$icon" || fail "scale 2: the icon at $ix $iy is off the screen"
xdotool mousemove $((ix + 36)) $((iy + 36)) mousedown 1
for p in "$((ix + 50)) $((iy - 20))" "200 250" "300 200"; do
  xdotool mousemove $p
  sleep 0.1
done
xdotool mouseup 1
sleep 0.7
read -r ix iy _ _ < <(geometry "$icon")
[ "$ix $iy" = "264 164" ] || fail "scale 2: dragged to $ix $iy, not under the pointer at 264 164"
stop_app
[ "$(ini_key X) $(ini_key Y)" = "132 82" ] || fail "scale 2: saved $(ini_key X) $(ini_key Y), not 132 82"
start_clock env QT_SCALE_FACTOR=2 "$deroziri"
read -r ix iy _ _ < <(geometry "$icon")
[ "$ix $iy" = "264 164" ] || fail "scale 2: back at $ix $iy, not at 264 164"
stop_app

# --- desktops that ask every Qt program for Wayland; a restored session
settings BenutzerXY=Ja X=300 Y=200
start_clock env QT_QPA_PLATFORM=wayland "$deroziri"
read -r ix iy _ _ < <(geometry "$icon")
[ "$ix $iy" = "300 200" ] || fail "QT_QPA_PLATFORM=wayland: the icon shows at $ix $iy"
stop_app
start_clock "$deroziri" -session 10d3a9c0e7f1-1797794239
stop_app
stop_wm

# --- a session manager: the clock joins the session but asks not to be
# restarted (its autostart entry starts it at log-in).
echo "$deroziri" >"$HOME/.xsmstartup"
xsm >"$work/xsm.out" 2>&1 &
xsm_pid=$!
pids+=("$xsm_pid")
wait_for 15 icon_shows || fail "xsm did not start the clock"
app_pid=$(pgrep -f -n -x "$deroziri" || true)
[ -n "$app_pid" ] || fail "no program under xsm"
pids+=("$app_pid")
tr '\0' '\n' <"/proc/$app_pid/environ" | grep -q '^SESSION_MANAGER=' || fail "no session manager"
sleep 1
kill -USR1 "$xsm_pid"  # a checkpoint
wait_for 10 test -s "$HOME/.XSM-Default" || fail "xsm saved no session"
sleep 1
if grep -q -F "$deroziri" "$HOME/.XSM-Default"; then
  fail "the checkpoint names the clock for a restart: $(cat -v "$HOME/.XSM-Default")"
fi
echo "PASS"
