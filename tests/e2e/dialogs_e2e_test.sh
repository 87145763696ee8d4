#!/usr/bin/env bash
# End to end: dialogs the user can find, under openbox on 1024 x 768. The
# execution list left open on the first virtual desktop comes to the second
# when the icon is clicked there, raised and active. So does the window of
# skipped runs, which is not modal: the click opens the menu as well. At
# QT_SCALE_FACTOR=2 the colour dialog lies wholly on the screen, its OK with
# it; at 3 the list, the entry dialog and the about box do.
# usage: dialogs_e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/lib.sh"
needs openbox xdotool xwininfo xprop

start_desktop 1024x768
start_wm openbox
desktop_of() { xprop -id "$1" _NET_WM_DESKTOP | awk '{print $3}'; }
on_desktop() { [ "$(desktop_of "$1")" = "$2" ]; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# on_screen_then TITLE WHAT KEY: the window of that title shows wholly on the
# screen; KEY closes it.
on_screen_then() {
  wait_for 10 window_shown "$1" || fail "$2: no such window"
  local window
  window=$(window_named "$1")
  sleep 0.5
  whole_on_screen "$window" || fail "$2 lies at $(geometry "$(frame_of "$window")")"
  xdotool key "$3"
  wait_for 5 window_gone "$1" || fail "$2 did not close"
}
icon_click() {
  xdotool mousemove $((ix + iw / 2)) $((iy + ih / 2))
  sleep 0.2
  xdotool click "$@" 1
}

# --- the execution list on another desktop
settings
start_clock "$deroziri"
icon_click --repeat 2 --delay 80
wait_for 10 list_shown || fail "no execution list"
list=$(window_named "$list_title")
on_desktop "$list" 0 || fail "the list opened on desktop $(desktop_of "$list")"
xdotool set_desktop 1
wait_for 3 viewable "$icon" || fail "the icon is gone on desktop 1"
icon_click
wait_for 5 on_desktop "$list" 1 || fail "a click on the icon left the list on desktop $(desktop_of "$list")"
wait_for 5 viewable "$list" || fail "the list does not show on desktop 1"
wait_for 5 active_is "$list" || fail "the list is not the active window"
xdotool key Escape
wait_for 5 list_gone || fail "the list did not take the key"
end_deroziri "$app_pid"
pids=("$wm_pid")

# --- the window of skipped runs on another desktop: entries from 05:00 on,
# made at 04:00, the clock started at 10:00:30.
missed_title='^Deroziri - Verpasste Ausf.*hrungen$'
current_desktop_is() { [ "$(xprop -root _NET_CURRENT_DESKTOP | awk '{print $3}')" = "$1" ]; }
xdotool set_desktop 0
wait_for 3 current_desktop_is 0 || fail "desktop 0 did not come back"
settings
fake_clock "@2026-12-21 04:00:00"
"${faked[@]}" "$entries" missed "$data" true 2026 12 21 5 0 || fail "e2e_entries missed"
fake_clock "@2026-12-21 10:00:30"
start_clock "${faked[@]}" FAKETIME_DONT_FAKE_MONOTONIC=1 "$deroziri"
wait_for 10 window_shown "$missed_title" || fail "no window of skipped runs"
missed=$(window_named "$missed_title")
on_desktop "$missed" 0 || fail "the window of skipped runs opened on desktop $(desktop_of "$missed")"
xdotool set_desktop 1
wait_for 3 viewable "$icon" || fail "the icon is gone on desktop 1"
not_viewable() { ! viewable "$1"; }
wait_for 5 not_viewable "$missed" || fail "the window of skipped runs shows on both desktops"
icon_click
wait_for 5 on_desktop "$missed" 1 ||
  fail "a click on the icon left the window of skipped runs on desktop $(desktop_of "$missed")"
wait_for 5 viewable "$missed" || fail "the window of skipped runs does not show on desktop 1"
wait_for 10 windows_at_least 3 || fail "the click did not open the menu beside the window"
xdotool key Escape
menu_gone() { ! windows_at_least 3; }
wait_for 5 menu_gone || fail "the menu did not close"
viewable "$missed" || fail "Escape on the menu closed the window of skipped runs"
xdotool windowfocus --sync "$missed" key Return
wait_for 10 window_gone "$missed_title" || fail "Return did not close the window of skipped runs"
end_deroziri "$app_pid"
pids=("$wm_pid")
rm -f "$data"  # nothing skipped at the starts that follow

# --- scale 2: the colour dialog (Einstellung > Farben > Stundenzeiger)
settings
start_clock env QT_SCALE_FACTOR=2 "$deroziri"
icon_click
wait_for 10 windows_at_least 2 || fail "the menu did not open"
xdotool key Down Down Down Right Down Right Return
on_screen_then '^Farbauswahl$' "scale 2: the colour dialog" Escape
end_deroziri "$app_pid"
pids=("$wm_pid")

# --- scale 3: the execution list, the entry dialog and the about box, in a
# smaller font where the template would not fit.
settings
start_clock env QT_SCALE_FACTOR=3 "$deroziri"
icon_click --repeat 2 --delay 80
wait_for 10 list_shown || fail "scale 3: no execution list"
list=$(window_named "$list_title")
sleep 0.5
whole_on_screen "$list" || fail "scale 3: the list lies at $(geometry "$(frame_of "$list")")"
xdotool windowfocus --sync "$list" key space
wait_for 10 entry_shown || fail "scale 3: no entry dialog"
dialog=$(window_named "$entry_title")
sleep 0.5
whole_on_screen "$dialog" || fail "scale 3: the entry dialog lies at $(geometry "$(frame_of "$dialog")")"
xdotool key Escape
wait_for 5 entry_gone || fail "scale 3: the entry dialog did not close"
xdotool windowfocus --sync "$list" key Escape
wait_for 5 list_gone || fail "scale 3: the list did not close"
icon_click
wait_for 10 windows_at_least 2 || fail "scale 3: the menu did not open"
xdotool key Up Return  # the menu's last item
on_screen_then 'ber Deroziri' "scale 3: the about box" Return
end_deroziri "$app_pid"
pids=("$wm_pid")
echo "PASS"
