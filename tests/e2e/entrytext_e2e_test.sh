#!/usr/bin/env bash
# End to end, what a user types and pastes into the entry dialog: the real
# executable under its own Xvfb, its clock started by libfaketime at Monday
# 21 December 2026, 09:59:36 and running twice as fast.
#   1. A description with a check mark, typed; a command line with a line
#      break, pasted from the clipboard with Ctrl+V.
#   2. "Übernehmen" refuses the check mark in an "Eingabefehler" box; the
#      field then has the focus with the check mark selected, and an "x"
#      typed over it is saved.
#   3. The command line is saved on one line, runs at 10:00 and makes one
#      line of the log.
# usage: entrytext_e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/lib.sh"
start_desktop

settings Protokoll=Ja
mark=$work/mark

# The clipboard holds two lines, as a terminal or an editor copies them.
printf 'sh -c "echo eins > %s"\r\nzwei' "$mark" | xclip -quiet -selection clipboard >/dev/null 2>&1 &
pids+=($!)
command="sh -c \"echo eins > $mark\" zwei"

# The check mark gets a key of its own before the program starts: xdotool
# would otherwise remap a key just before typing it, and a program that has
# not yet read the new map would take another character.
xmodmap -e "keycode 255 = U2713"

start_deroziri first "@2026-12-21 09:59:36 x2"
wait_for 15 icon_shows || fail "no icon"
icon=$(icon_window)
box_title='^Eingabefehler$'
open_entry_dialog "$icon"

# 1. Description, pasted command line, 10:00 today.
xdotool windowfocus --sync "$dialog" type --delay 20 "Termin ✓"
xdotool key Tab ctrl+v Tab
xdotool type --delay 20 "10"
xdotool key Tab type --delay 20 "00"
xdotool key Return

# 2. The refusal, and the check mark selected in the field.
wait_for 10 window_shown "$box_title" || fail "no Eingabefehler box for the check mark"
xdotool windowfocus --sync "$(window_named "$box_title")" key Return
wait_for 10 window_gone "$box_title" || fail "the box did not close on Return"
entry_shown || fail "the entry dialog closed after the refusal"
xdotool windowfocus --sync "$dialog" type --delay 20 "x"
xdotool key Return
wait_for 10 entry_gone || fail "the entry dialog did not close"
close_list
check_written_for_ten "Termin x" "$command"
LC_ALL=C grep -aq '?' "$data" && fail "the data file holds a '?'"

# 3. One run, one line of the log.
check_mark eins 40
check_log_of_ten "$command"
echo "PASS"
