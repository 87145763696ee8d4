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
source "$(dirname "$0")/lib.sh"
start_desktop

settings Protokoll=Ja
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
wait_for 10 entry_gone || fail "the entry dialog did not close on Return"

# 2. Written only when the list closes.
[ ! -e "$data" ] || fail "data file written before the list was closed"
close_list
check_written_for_ten Unterwegs "$command"

# 3. The run at 10:00 (at most 12 s away), its log line and the save.
check_mark unterwegs 40
check_log_of_ten "$command"
check_saved_after_ten

end_deroziri "$first"
pids=()
echo "PASS"
