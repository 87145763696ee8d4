#!/usr/bin/env bash
# End to end: the settings dialog of the running program, opened from the
# icon's menu and used with the mouse as a user would, under its own Xvfb.
#   1. Second hand off, icon position remembered, hour hand one longer, then
#      "Übernehmen": the running icon at once shows no second hand and a
#      longer hour hand; the settings file holds the three values and the
#      icon's present position.
#   2. Clock off, then "Übernehmen": the icon shows the class icon.
#   3. A change followed by "Abbrechen" writes nothing.
# usage: settings_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
start_desktop

settings Protokoll=Nein

# ini_value SECTION KEY: the value as the file holds it.
ini_value() {
  awk -v section="[$1]" -v key="$2" '
    { sub(/\r$/, "") }
    /^\[/ { inside = ($0 == section); next }
    inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
  ' "$ini"
}

# pixels COLOR: how many pixels of the icon have that colour (#RRGGBB).
pixels() { import -window "$icon" -depth 8 txt:- 2>/dev/null | grep -ci " $1 " || true; }

start_deroziri deroziri
wait_for 15 icon_shows || fail "no icon window"
icon=$(icon_window)
painted() { [ "$(pixels '#7F7F7F')" -gt 0 ]; }
wait_for 10 painted || fail "the icon shows no clock"

red_before=$(pixels '#FF0000')
[ "$(pixels '#0000FF')" -gt 0 ] || fail "no second hand at the start"

# 1.
open_settings
click_at 133 129  # 134 "Anzeigen" of the second hand
click_at 187 24   # 136 "Symbolposition merken"
click_at 74 28    # upper arrow of 102, the hour hand's "Ende": 13 -> 14
click_at 242 112  # "Übernehmen"
wait_for 10 closed || fail "the dialog did not close"
saved() { [ "$(ini_value Stundenzeiger Ende)" = 14 ]; }
wait_for 5 saved || fail "hour hand end in the file: '$(ini_value Stundenzeiger Ende)'"
[ "$(ini_value Sekundenzeiger Anzeigen)" = Nein ] || fail "second hand: '$(ini_value Sekundenzeiger Anzeigen)'"
[ "$(ini_value Allgemeines BenutzerXY)" = Ja ] || fail "icon position: '$(ini_value Allgemeines BenutzerXY)'"
read -r x y < <(xdotool getwindowgeometry "$icon" | awk '/Position/ { split($2, p, ","); print p[1], p[2] }')
[ "$(ini_value Allgemeines X)" = "$x" ] && [ "$(ini_value Allgemeines Y)" = "$y" ] ||
  fail "position in the file $(ini_value Allgemeines X),$(ini_value Allgemeines Y), icon at $x,$y"
no_second_hand() { [ "$(pixels '#0000FF')" -eq 0 ]; }
wait_for 3 no_second_hand || fail "the second hand still shows"
red_after=$(pixels '#FF0000')
[ "$red_after" -gt "$red_before" ] || fail "hour hand not longer: $red_before -> $red_after red pixels"

# 2.
open_settings
click_at 187 41  # 138 "Uhr im Symbol anzeigen"
click_at 242 112
wait_for 10 closed || fail "the dialog did not close"
clock_off() { [ "$(ini_value Allgemeines Anzeigen)" = Nein ]; }
wait_for 5 clock_off || fail "clock switch in the file: '$(ini_value Allgemeines Anzeigen)'"
# The class icon's face is ivory; no hand is drawn any more.
class_icon() { [ "$(pixels '#FFFFF0')" -gt 100 ] && [ "$(pixels '#FF0000')" -eq 0 ] && [ "$(pixels '#00FF00')" -eq 0 ]; }
colours() { import -window "$icon" -depth 8 txt:- 2>/dev/null | awk 'NR > 1 { print $3 }' | sort | uniq -c | sort -rn | head -5 | tr '\n' ' '; }
wait_for 3 class_icon || fail "the icon does not show the class icon: $(colours)"

# 3.
before=$(od -c <"$ini")
open_settings
click_at 187 41
click_at 242 131  # "Abbrechen"
wait_for 10 closed || fail "the dialog did not close"
sleep 1.2
[ "$(od -c <"$ini")" = "$before" ] || fail "Abbrechen changed the settings file"
wait_for 1 class_icon || fail "Abbrechen changed the icon"

end_deroziri "${pids[0]}"
pids=()
echo "PASS"
