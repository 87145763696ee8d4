#!/usr/bin/env bash
# End to end: the real executable under its own Xvfb, in fresh data and
# settings directories, on a clock set by libfaketime to Monday 21 December
# 2026, 10:00:00.
#   1. A program entry due at 10:00 (written with the program's own
#      SaveEntries) starts a command that leaves a mark; the log gets its
#      line, the data file the advanced NextRun and the new LastRun.
#   2. A second start shows the refusal, says it on stderr and ends with
#      status 1; the first runs on.
#   3. SIGTERM ends the first cleanly.
# On the way it checks that the icon shows as a 36 x 36 window.
# usage: e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/lib.sh"
start_desktop

mark=$work/mark
settings Protokoll=Ja
command="sh -c \"echo gelaufen > $mark\""
"$entries" make "$data" "$command" 2026 12 21 10 0 || fail "data file not written"

# 1. The due entry runs.
start_deroziri first
first=${pids[0]}
check_mark gelaufen 15
check_log_of_ten "$command"
check_saved_after_ten

# The icon on the screen: 36 x 36 pixels.
icon=$(icon_window)
[ -n "$icon" ] || fail "no icon window"
xdotool getwindowgeometry "$icon" | grep -q 'Geometry: 36x36' ||
  fail "icon geometry: $(xdotool getwindowgeometry "$icon")"

# 2. A second start is refused; the first is not touched.
data_before=$(od -c <"$data")
start_deroziri second
second=${pids[1]}
refusal() { xdotool search --name "Deroziri - Ausführungsfehler" 2>/dev/null | head -n1; }
has_refusal() { [ -n "$(refusal)" ]; }
wait_for 15 has_refusal || fail "no refusal box"
box=$(refusal)
xdotool windowfocus --sync "$box" key --clearmodifiers Return
wait_for 10 gone "$second" || fail "the second instance did not end"
status=0
wait "$second" || status=$?
# A failure, for scripts and autostart logs: status 1, and said on stderr.
[ "$status" -eq 1 ] || fail "second instance ended with $status"
grep -qx 'Der Deroziri ist bereits aktiv !' "$work/second.out" || fail "the refusal is not on stderr"
alive "$first" || fail "the first instance ended"
[ "$(od -c <"$data")" = "$data_before" ] || fail "the second instance changed the data file"

# 3. SIGTERM ends the first instance cleanly.
end_deroziri "$first" "the first instance"
pids=()
echo "PASS"
