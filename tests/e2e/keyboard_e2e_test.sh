#!/usr/bin/env bash
# End to end, the program from the keyboard alone, as a screen reader reads
# it: the real program under its own Xvfb with openbox, a private D-Bus
# session with the accessibility bus, its clock at Monday 21 December 2026,
# 10:00. Every key is a key press (xdotool); what has the focus, what it is
# called and what it holds is read through AT-SPI (a11y_tree.py).
#   1. The way in: Ctrl+Alt+U (the program's own key) and the window
#      manager's Alt+Tab give the icon the focus, read with the time and what
#      runs next; Shift+F10 opens its menu, Escape closes it; Return opens the
#      execution list.
#   2. The execution list: Tab reaches the list; the entry dialog opens.
#   3. The entry dialog: Tab reaches every control; number fields are spin
#      buttons that step with the arrow keys; the drop-down lists say their
#      item; Return without a command is refused aloud; with a command it
#      closes, and the focus the screen reader is told is the real one.
#   4. Return on the new line opens the entry view, its values read as
#      values; Escape goes back.
#   5. The settings dialog from the menu by its letters: Tab reaches all 22
#      controls and the spins say their numbers.
# usage: keyboard_e2e_test.sh <deroziri>
set -euo pipefail
if [ -z "${DEROZIRI_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing (package dbus-bin)"; exit 1; }
  exec env DEROZIRI_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

deroziri=$1
here=$(dirname "$0")
source "$here/lib.sh"
needs openbox xmessage
start_desktop
settings
start_a11y_bus
start_wm openbox
start_deroziri main
wait_for 15 icon_shows || fail "no icon"

# The object with the focus, as a11y_tree.py reads it:
# role<TAB>name<TAB>description<TAB>value<TAB>checked<TAB>labelled by.
focus_now() { /usr/bin/python3 "$here/a11y_tree.py" focus 2>/dev/null; }
# The patterns' "." stands for an umlaut: one character in UTF-8 whatever
# the caller's locale.
focus_matches() { focus_now | LC_ALL=C.UTF-8 grep -Eq -- "^$1"; }
# expect_focus REGEX WHAT: the focus comes to an object whose line begins so.
expect_focus() {
  wait_for 10 focus_matches "$1" || fail "$2: the focus is on \"$(focus_now)\", not on /$1/"
}
key() { xdotool key --clearmodifiers "$@"; }
# What the screen reader is told takes the focus, line by line.
told=$work/told.out
/usr/bin/python3 "$here/a11y_tree.py" follow >"$told" 2>"$work/follow.err" &
pids+=($!)
# told_since N REGEX: a line after the first N of $told begins so.
told_since() { tail -n +"$(($1 + 1))" "$told" | LC_ALL=C.UTF-8 grep -Eq -- "^$2"; }
# expect_told REGEX WHAT: the screen reader is told of the focus there next.
expect_told() {
  wait_for 10 told_since "$mark" "$1" || fail "$2: not told of /$1/ but of: $(tail -n +"$((mark + 1))" "$told")"
}
mark_told() { mark=$(wc -l <"$told"); }
# window_active TITLE: the window manager has given the window named so the
# focus (keys sent before would reach the window before it).
window_active() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
  [ -n "$active" ] && [ "$((active))" = "$(window_named "$1")" ]
}
expect_active() { wait_for 10 window_active "$1" || fail "the window /$1/ did not take the focus"; }
T=$'\t'
today="Montag, 21\\. Dezember 2026  10:0[0-9] Uhr"

# 1. The way in.
icon=$(icon_window)
xmessage -name andere "Ein anderes Fenster" >"$work/xmessage.out" 2>&1 &
pids+=($!)
other_active() {
  local active
  active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
  [ -n "$active" ] && [ "$((active))" != "$icon" ] && [ "$((active))" != 0 ]
}
wait_for 10 other_active || fail "the other window did not take the focus"
key ctrl+alt+u
expect_focus "frame${T}Deroziri${T}${today} / keine Ausf.hrung geplant" "Ctrl+Alt+U"
key Escape  # nothing to end on the icon
xdotool windowactivate --sync "$(xdotool search --name '^andere$' | head -n1)" 2>/dev/null ||
  fail "the other window cannot be activated"
wait_for 10 other_active || fail "the other window did not take the focus back"
key alt+Tab
expect_focus "frame${T}Deroziri${T}${today}" "Alt+Tab"
mark_told
key shift+F10
expect_told "menu item${T}Verschieben" "Shift+F10"
mark_told
key Escape
expect_told "frame${T}Deroziri" "Escape from the menu"
mark_told
key Menu
expect_told "menu item${T}Verschieben" "the menu key"
key Down
expect_told "menu item${T}Schlie.en" "Down in the menu"
mark_told
key Escape
expect_told "frame${T}Deroziri" "Escape from the menu"
key Return
wait_for 10 list_shown || fail "Return on the icon opened no execution list"
expect_active "$list_title"
expect_focus "push button${T}Hinzuf.gen" "the execution list opens"

# 2. Its Tab order: the disabled buttons aside, the list is a stop.
key Tab
expect_focus "push button${T}Weiter" "Tab in the list dialog"
key Tab
expect_focus "list${T}Ausf.hrungsbeschreibungen" "Tab to the list"
key Tab
expect_focus "push button${T}Hinzuf.gen" "Tab round the list dialog"
key space
wait_for 10 entry_shown || fail "space on \"Hinzufügen\" opened no entry dialog"
expect_active "$entry_title"

# 3. The entry dialog: every control in the Tab order, with its value.
expect_focus "text${T}Beschreibung" "the entry dialog opens"
stops=(
  "text${T}Beschreibung${T}${T}${T}${T}Beschreibung :"
  "text${T}Befehlszeile${T}${T}${T}${T}Befehlszeile :"
  "spin button${T}Stunde${T}${T}10${T}${T}Stunde"
  "spin button${T}Minute${T}${T}0${T}${T}Minute"
  "spin button${T}Tag${T}${T}21${T}${T}Tag"
  "combo box${T}Monat${T}${T}Dezember${T}${T}Monat"
  "spin button${T}Jahr${T}${T}2026${T}${T}Jahr"
  "check box${T}Mo${T}${T}${T}checked"
  "check box${T}Di" "check box${T}Mi" "check box${T}Do" "check box${T}Fr" "check box${T}Sa"
  "check box${T}So"
  "radio button${T}Programm${T}${T}${T}checked"
  "radio button${T}Nachricht${T}${T}${T}${T}"
  "check box${T}als Symbol"
  "spin button${T}Ausf.hungsabstand${T}${T}1${T}"
  "combo box${T}Ausf.hrungszeitraum${T}${T}Tage${T}"
  "radio button${T}alle${T}${T}${T}${T}"
  "radio button${T}letzte${T}${T}${T}checked"
  "radio button${T}keine"
  "push button${T}Durchsuchen"
  "push button${T}Abbrechen"
  "text${T}Beschreibung"
)
for ((stop = 1; stop < ${#stops[@]}; stop++)); do  # wait_for counts with i
  key Tab
  expect_focus "${stops[stop]}" "Tab number $stop in the entry dialog"
done
# Return without a command: refused aloud, in a box a screen reader reads.
key Return
wait_for 10 window_shown '^Eingabefehler$' || fail "Return without a command was refused in silence"
expect_active '^Eingabefehler$'
/usr/bin/python3 "$here/a11y_tree.py" '^Eingabefehler$' >"$work/refusal.out" ||
  fail "the refusal is not in the accessibility tree"
grep -Fxq $'label\tOhne Befehlszeile l\xc3\xa4sst sich kein Eintrag anlegen.\t\t\t\t' "$work/refusal.out" ||
  fail "the refusal does not say why"
key Return
wait_for 10 window_gone '^Eingabefehler$' || fail "the refusal's box did not close"
expect_active "$entry_title"
expect_focus "text${T}Beschreibung" "after the refusal"
# The number fields step with the arrow and page keys, within their range.
key Tab
xdotool type Tee
key Tab
expect_focus "spin button${T}Stunde${T}${T}10${T}" "Tab to the hour"
for step in "Up 11" "Prior 21" "Prior 23" "Down 22" "Next 12"; do
  key "${step% *}"
  expect_focus "spin button${T}Stunde${T}${T}${step#* }${T}" "${step% *} on the hour"
done
key Tab Tab Tab
expect_focus "combo box${T}Monat${T}${T}Dezember" "Tab to the month"
key Up
expect_focus "combo box${T}Monat${T}${T}November" "Up on the month"
key Down
expect_focus "combo box${T}Monat${T}${T}Dezember" "Down on the month"
key Return
wait_for 10 entry_gone || fail "Return with a command did not close the entry dialog"
expect_active "$list_title"
# Back in the list: the screen reader is told what really has the focus, the
# button that opened the dialog, and no line of the list.
expect_focus "push button${T}Hinzuf.gen" "after the entry dialog"
sleep 0.5
focus_matches "push button${T}Hinzuf.gen" || fail "the focus moved on to \"$(focus_now)\""
/usr/bin/python3 "$here/a11y_tree.py" "$list_title" >"$work/list.out"
grep -q $'^list item\tTee' "$work/list.out" || fail "the new line is not in the list"

# 4. Return on the line opens the entry view; its values read as values.
key Tab Tab Tab Tab
expect_focus "list item${T}Tee" "Tab to the line"
key Return
view_title='^Deroziri - Bestehenden Eintrag ansehen$'
wait_for 10 window_shown "$view_title" || fail "Return on a line opened no entry view"
expect_active "$view_title"
/usr/bin/python3 "$here/a11y_tree.py" "$view_title" >"$work/view.out"
for row in $'label\tTee\t\t\t\tBeschreibung:' $'label\tTee\t\t\t\tBefehlszeile:' \
  $'label\tMontag, 21. Dezember 2026  12:00 Uhr\t\t\t\tn\xc3\xa4chste Ausf\xc3\xbchrung:'; do
  grep -Fxq -- "$row" "$work/view.out" || fail "the entry view does not read \"$row\""
done
key Escape
wait_for 10 window_gone "$view_title" || fail "Escape did not close the entry view"
expect_active "$list_title"
expect_focus "list item${T}Tee" "after the entry view"
key Escape
wait_for 10 list_gone || fail "Escape did not close the execution list"

# 5. The settings from the icon's menu by the items' letters.
expect_focus "frame${T}Deroziri${T}${today} / N.chste Ausf.hrung: Tee" "the icon again"
mark_told
key shift+F10
expect_told "menu item${T}Verschieben" "Shift+F10"
key e
expect_told "menu item${T}Allgemeines" "E in the menu"
key a
settings_title='^Deroziri - Einstellung$'
wait_for 10 window_shown "$settings_title" || fail "E, A in the menu opened no settings dialog"
expect_active "$settings_title"
expect_focus "spin button${T}Anfang${T}${T}" "the settings dialog opens"
# Tab round the dialog, each stop as it is told: 22 controls, then the first
# again.
told_more() { [ "$(wc -l <"$told")" -gt "$1" ]; }
mark_told
for ((stop = 0; stop < 22; stop++)); do
  before=$(wc -l <"$told")
  key Tab
  wait_for 5 told_more "$before" || fail "Tab number $((stop + 1)) in the settings moved no focus"
done
tail -n +"$((mark + 1))" "$told" | cut -f1 | sort | uniq -c | sed 's/^ *//' >"$work/stops.out"
for kinds in "9 spin button" "6 radio button" "5 check box" "2 push button"; do
  grep -Fxq "$kinds" "$work/stops.out" || fail "the settings' Tab order has not $kinds"
done
expect_focus "spin button${T}Anfang${T}${T}-5${T}${T}Anfang" "Tab back to the first control"
key Up
expect_focus "spin button${T}Anfang${T}${T}-4${T}" "Up on the first spin"
key Escape
wait_for 10 window_gone "$settings_title" || fail "Escape did not close the settings dialog"
echo PASS
