#!/usr/bin/env bash
# End to end, the road of one entry: the real executable under its own Xvfb,
# its clock started by libfaketime at Monday 21 December 2026, 09:59:36 and
# running twice as fast. Driven with the mouse and keys as a user would:
#   1. A double click on the icon opens the execution list; "Hinzufügen", an
#      entry for 10:00 typed into the entry dialog, "Übernehmen".
#   2. Nothing is written yet; "Weiter" writes the data file with the entry.
#   3. At 10:00 the command runs, the log gets its line and the data file the
#      advanced NextRun and the new LastRun.
# usage: e2e_road_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/e2e_lib.sh"
start_desktop

data=$data_dir/deroziri.DAT
log=$data_dir/deroziri.LOG
# A settings file with the log on (its presence also keeps the about box away).
printf '[Allgemeines]\r\nProtokoll=Ja\r\n' >"$config_dir/deroziri.INI"
mark=$work/mark
command="sh -c \"echo unterwegs > $mark\""

start_deroziri first "@2026-12-21 09:59:36 x2"
first=${pids[0]}
wait_for 15 icon_shows || fail "no icon"
icon=$(icon_window)

# 1. Open the list from the icon and add the entry.
open_entry_dialog "$icon"
# Description, command line, hour, minute; the date is today's.
xdotool windowfocus --sync "$dialog" type --delay 20 "Unterwegs"
xdotool key Tab type --delay 20 "$command"
xdotool key Tab type --delay 20 "10"
xdotool key Tab type --delay 20 "00"
xdotool key Return
entry_gone() { ! entry_shown; }
wait_for 10 entry_gone || fail "the entry dialog did not close on Return"

# 2. Written only when the list closes.
[ ! -e "$data" ] || fail "data file written before the list was closed"
# The focus is back on "Hinzufügen"; "Ändern", "Löschen", then "Weiter".
xdotool windowfocus --sync "$list" key Tab Tab Tab Return
list_gone() { ! list_shown; }
wait_for 10 list_gone || fail "the execution list did not close"
expected=$(printf '%s\n' "Description Unterwegs" "Command $command" \
  "FirstRun 21.12.2026 10:00:00" "NextRun 21.12.2026 10:00:00" "LastRun 00.00.0000 00:00:00")
written() { [ -e "$data" ] && [ "$("$entries" show "$data")" = "$expected" ]; }
wait_for 5 written || fail "data file after Weiter: $("$entries" show "$data" 2>&1)"

# 3. The run at 10:00 (at most 12 s away), its log line and the save.
wait_for 40 test -s "$mark" || fail "the command left no mark"
[ "$(cat "$mark")" = unterwegs ] || fail "mark holds '$(cat "$mark")'"
expected_log=$(printf 'Deroziri Protokolldatei\r\n\r\n  Mo 21.12.2026 10:00:00 P %s\r\n' "$command" | od -c)
log_complete() { [ "$(od -c <"$log")" = "$expected_log" ]; }
wait_for 5 log_complete || fail "log is: $(od -c <"$log")"
expected_data=$'NextRun 22.12.2026 10:00:00\nLastRun 21.12.2026 10:00:00'
data_saved() { [ "$("$entries" dump "$data")" = "$expected_data" ]; }
wait_for 5 data_saved || fail "data file holds: $("$entries" dump "$data")"

kill -TERM "$first"
gone_first() { ! alive "$first"; }
wait_for 10 gone_first || fail "SIGTERM did not end the program"
pids=()
echo "PASS"
