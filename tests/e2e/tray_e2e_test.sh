#!/usr/bin/env bash
# End to end: the clock as a tray item, with a real tray host: lxqt-panel with
# its status notifier plugin, on a session bus of its own, under its own Xvfb.
# Everything is asked through the bus as the panel asks it (tray_probe.py).
#   1. "Systembereich=Ja" and no panel yet, as at a log-in whose autostart
#      runs first: the desktop icon shows, where it was put.
#   2. The panel starts: the item registers and the desktop icon goes. Its
#      picture comes at the host's sizes and changes with the minute (second
#      hand off); an entry due at 10:01 runs; its tooltip is the icon's, with
#      the next run; its menu is the icon's, with the
#      check marks; Activate opens the execution list, a menu command reaches
#      the program. The panel shows the clock (a screenshot of it).
#   3. The panel ends: the desktop icon is back at its place within seconds.
#      It starts again: the item is back, the desktop icon goes.
#   4. "Uhr im Systembereich" from the item's menu: the desktop icon at once,
#      the item gone, "Systembereich=Nein" in the file.
# usage: tray_e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
needs lxqt-panel dbus-daemon
/usr/bin/python3 -c 'import dbus' 2>/dev/null || fail "python3-dbus missing (package python3-dbus)"
probe() { /usr/bin/python3 "$here/tray_probe.py" "$@"; }
start_desktop

start_private_bus

# The panel along the top edge with nothing but the tray, in a configuration
# of its own (not the program's XDG_CONFIG_HOME).
mkdir -p "$work/panel/lxqt"
cat >"$work/panel/lxqt/panel.conf" <<'CONF'
[General]
__userfile__=true

[panel1]
plugins=statusnotifier
position=Top
panelSize=32
iconSize=22
width=100
width-percent=true
alignment=0

[statusnotifier]
type=statusnotifier
CONF
start_panel() {
  XDG_CONFIG_HOME=$work/panel lxqt-panel >>"$work/panel.out" 2>&1 &
  panel_pid=$!
  pids+=("$panel_pid")
}
stop_panel() {
  kill -TERM "$panel_pid"
  wait_for 10 gone "$panel_pid" || fail "the panel did not end"
}
registered() { [ -n "$(probe items 2>/dev/null)" ]; }
unregistered() { [ -z "$(probe items 2>/dev/null)" ]; }
icon_gone() { ! icon_shows; }

# 1. Second hand off: the picture changes with the minute only.
mark=$work/mark
"$entries" make "$data" "sh -c \"echo gelaufen > $mark\"" 2026 12 21 10 1
settings Systembereich=Ja BenutzerXY=Ja X=200 Y=300 '[Sekundenzeiger]' Anzeigen=Nein
start_deroziri deroziri "@2026-12-21 10:00:50"
program=${pids[-1]}
wait_for 15 icon_shows || fail "no desktop icon without a panel"
read -r x y _ < <(geometry "$(icon_window)")
[ "$x $y" = "200 300" ] || fail "the desktop icon is at $x $y"

# 2.
start_panel
wait_for 15 registered || fail "no item registered with the panel"
wait_for 5 icon_gone || fail "the desktop icon stays beside the item"

read -r -a picture < <(probe icon)
for size in 16 22 24 32 36; do
  [[ " ${picture[*]} " == *" $size "* ]] || fail "no picture of $size pixels: ${picture[*]}"
done
# The tooltip names the minute the picture was drawn for (both are handed on
# in one go): a new minute, a new picture; the same minute, the same picture.
minute() { probe tooltip | sed -n 's/.*  \(..:..\) Uhr$/\1/p'; }
digest() { probe icon | awk '{print $NF}'; }
# picture_of: "MINUTE DIGEST", read between two equal readings of the minute.
picture_of() {
  local before after d
  while :; do
    before=$(minute) d=$(digest) after=$(minute)
    [ "$before" = "$after" ] && break
  done
  echo "$before $d"
}
read -r first_minute first_digest < <(picture_of)
next_minute() { [ "$(minute)" != "$first_minute" ]; }
wait_for 70 next_minute || fail "the tooltip's minute stays $first_minute"
read -r second_minute second_digest < <(picture_of)
[ "$second_digest" != "$first_digest" ] ||
  fail "the picture of $second_minute is the one of $first_minute"
read -r again_minute again_digest < <(picture_of)
[ "$again_minute" != "$second_minute" ] || [ "$again_digest" = "$second_digest" ] ||
  fail "the picture changed within $second_minute"

check_mark gelaufen 15
tip=$(probe tooltip)
[[ $tip == "Montag, 21. Dezember 2026  10:0"*" Uhr"$'\n'*"Marke"* ]] || fail "tooltip: $tip"

expected_menu='Verschieben (off)
Schließen
-
Einstellung
  Allgemeines
  Farben
    Stundenzeiger
    Minutenzeiger
    Sekundenzeiger
    Hintergrund
  -
  [ ] Desktop-Benachrichtigungen
  [x] Verpasste Ausführungen melden
  [x] Uhr im Systembereich
  Kalenderordner …
Ausführungsliste
-
Über Deroziri'
menu=$(probe menu)
[ "$menu" = "$expected_menu" ] || fail "menu: $menu"

probe activate
wait_for 10 list_shown || fail "Activate opened no execution list"
# Blocked while the list is open, as the desktop icon is.
probe activate
sleep 0.5
[ "$(xdotool search --onlyvisible --name "$list_title" | wc -l)" -eq 1 ] ||
  fail "a second execution list opened"
xdotool windowfocus --sync "$(window_named "$list_title")" key Escape
wait_for 10 list_gone || fail "the execution list did not close"

probe click "Über Deroziri"
wait_for 10 window_shown '^.*ber Deroziri$' || fail "the menu's command opened no about box"
xdotool windowfocus --sync "$(window_named '^.*ber Deroziri$')" key Return
wait_for 10 window_gone '^.*ber Deroziri$' || fail "the about box did not close"

# The panel's strip shows the clock's grey background.
import -window root "$work/panel.png"
# TRAY_SHOT=FILE keeps the screenshot to look at.
[ -z "${TRAY_SHOT:-}" ] || cp "$work/panel.png" "$TRAY_SHOT"
grey=$(convert "$work/panel.png" -crop 640x32+0+0 -depth 8 txt:- | grep -c ' #7F7F7F ' || true)
[ "$grey" -gt 20 ] || fail "the panel shows no clock ($grey grey pixels)"

# 3.
stop_panel
wait_for 5 icon_shows || fail "the desktop icon did not come back"
read -r x y _ < <(geometry "$(icon_window)")
[ "$x $y" = "200 300" ] || fail "the desktop icon came back at $x $y"
start_panel
wait_for 15 registered || fail "no item with the restarted panel"
wait_for 5 icon_gone || fail "the desktop icon stays beside the new item"

# 4.
probe click "Uhr im Systembereich"
wait_for 5 icon_shows || fail "switched off, the desktop icon did not come"
wait_for 5 unregistered || fail "switched off, the item stays"
[ "$(ini_key Systembereich)" = Nein ] || fail "Systembereich is '$(ini_key Systembereich)'"
read -r x y _ < <(geometry "$(icon_window)")
[ "$x $y" = "200 300" ] || fail "the desktop icon is at $x $y after the switch"

end_deroziri "$program"
echo "PASS"
