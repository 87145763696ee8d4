#!/usr/bin/env bash
# End to end, the window of skipped runs: the real executable under its own
# Xvfb, started five hours after three hourly entries were due for the first
# time (libfaketime):
#   1. "Deroziri - Verpasste Ausführungen" opens by itself, beside the icon
#      and not modal: the program goes on, "Kaffee kochen" (catch-up last)
#      runs its one run, logged once, while the window is open.
#   2. Return (its OK) closes it; nothing else opens.
#   3. With "Verpasst=Nein" the same start shows no window, and the run
#      happens all the same.
# usage: missed_e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/lib.sh"
start_desktop

missed_title='^Deroziri - Verpasste Ausf.*hrungen$'
mark=$work/kaffee

# Entries from 05:00 on, made at 04:00 by the clock of the entry tool.
make_entries() {
  rm -f "$data" "$log" "$mark"
  fake_clock "@2026-12-21 04:00:00"
  "${faked[@]}" "$entries" missed "$data" "touch $mark" 2026 12 21 5 0 || fail "e2e_entries missed"
}
ran_once() { [ -f "$mark" ] && [ "$(grep -c ' P touch ' "$log" 2>/dev/null)" = 1 ]; }

# 1. The window, and the program beside it.
make_entries
settings Protokoll=Ja
start_deroziri first "@2026-12-21 10:00:30"
wait_for 15 icon_shows || fail "no icon"
wait_for 10 window_shown "$missed_title" || fail "no window of skipped runs"
window=$(window_named "$missed_title")
wait_for 10 ran_once || fail "catch-up last did not run once beside the window"
grep -q '^  Mo 21.12.2026 10:00:00 P touch ' "$log" || fail "the run is not logged as of 10:00"
# Catch-up all runs its six from 05:00 one a tick; none skipped its six.
all_six() { [ "$(grep -c ' P true wochenbericht' "$log")" = 6 ]; }
wait_for 15 all_six || { cat "$log"; fail "catch-up all did not catch up its six runs"; }
! grep -q ' P true sicherung' "$log" || fail "catch-up none ran a skipped run"
window_shown "$missed_title" || fail "the window went by itself"

# 2. OK closes it.
xdotool windowfocus --sync "$window" key Return
wait_for 10 window_gone "$missed_title" || fail "Return did not close the window"
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Deroziri - ' 2>/dev/null)" ] || fail "another window opened"
kill -TERM "${pids[0]}"
wait_for 10 gone "${pids[0]}" || fail "the program did not end"

# 3. Switched off.
make_entries
settings Protokoll=Ja Verpasst=Nein
start_deroziri second "@2026-12-21 10:00:30"
wait_for 15 icon_shows || fail "no icon at the second start"
wait_for 10 ran_once || fail "catch-up last did not run at the second start"
sleep 1
window_gone "$missed_title" || fail "a window of skipped runs with Verpasst=Nein"
echo "PASS"
