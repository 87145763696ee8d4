#!/usr/bin/env bash
# End to end, the calendar folder with khal: the program on the desktop under
# Xvfb mirrors its schedule into a vdir folder that khal reads and writes.
#   1. An entry made in Deroziri (from a terminal, into the running clock)
#      becomes a file there that `khal list` shows.
#   2. An event made with `khal new` is an entry within a few seconds, and
#      khal's all-day event, which no entry can express, is left alone.
#   3. A program entry put into the folder by someone else does not become
#      an entry until it is confirmed in the box that names its command.
#   4. The event removed in khal's folder is removed from the schedule; the
#      entry deleted in Deroziri is gone from khal.
# usage: calendar_khal_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs khal
start_desktop
export TZ=Europe/Berlin

folder=$work/kalender
mkdir -p "$folder" "$work/config/khal"
settings Protokoll=Ja "[Kalender]" "Ordner=$folder"
cat >"$work/config/khal/config" <<KHAL
[calendars]
[[deroziri]]
path = $folder
type = calendar
[locale]
timeformat = %H:%M
dateformat = %d.%m.%Y
longdateformat = %d.%m.%Y
datetimeformat = %d.%m.%Y %H:%M
longdatetimeformat = %d.%m.%Y %H:%M
default_timezone = Europe/Berlin
local_timezone = Europe/Berlin
KHAL

start_deroziri clock "@2026-12-21 10:00:00 x10"
clock=${pids[0]}
wait_for 15 icon_shows || fail "no icon"

# grep reads to the end: an early exit would fail the pipe (pipefail).
listed() { "$deroziri" --liste 2>/dev/null | grep -- "$1" >/dev/null; }
unlisted() { ! listed "$1"; }
khal_shows() { khal list 01.02.2027 30d 2>/dev/null | grep -- "$1" >/dev/null; }
khal_lacks() { ! khal_shows "$1"; }

# 1. Deroziri → khal.
"$deroziri" --neu Zahnpflege --nachricht "Zähne putzen, gründlich" --erste "05.02.2027 08:15" \
  --tage Mo,Di,Mi,Do,Fr >"$work/neu.out" 2>&1 || fail "--neu refused"
wait_for 10 khal_shows Zahnpflege || fail "khal does not show the entry made in Deroziri"
khal list 05.02.2027 1d >"$work/khal.out" 2>&1
grep -q "08:15" "$work/khal.out" || fail "khal shows the entry at another time"
# The weekdays survive as one list.
grep -q 'X-DEROZIRI-DAYS:MO\\,TU\\,WE\\,TH\\,FR' "$folder"/*.ics || fail "X-DEROZIRI-DAYS not escaped"

# 2. khal → Deroziri, without a restart and without a command.
khal new -a deroziri 06.02.2027 09:30 10:30 "Aus khal" >"$work/khalnew.out" 2>&1 ||
  fail "khal new failed"
khal new -a deroziri 07.02.2027 "Ganztags" >>"$work/khalnew.out" 2>&1 || fail "khal new failed"
wait_for 10 listed "Aus khal" || fail "the event made with khal new did not become an entry"
"$deroziri" --liste >"$work/liste.out" 2>&1 || true
grep -q "6. Februar 2027  09:30 Uhr" "$work/liste.out" || fail "the entry runs at another time"
unlisted Ganztags || fail "an all-day event became an entry"
wait_for 5 grep -q "Ganztags" "$log" || fail "the skipped event is not named in the log"
[ "$(grep -c Ganztags "$log")" -eq 1 ] || fail "the skipped event is named more than once"

# 3. A program entry from elsewhere waits for the user's word.
ran=$work/ran
cat >"$folder/fremd.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//anderswo//DE
BEGIN:VEVENT
UID:fremd-1
DTSTAMP:20270101T000000Z
DTSTART:20261221T100100
RRULE:FREQ=MINUTELY;INTERVAL=1
SUMMARY:Fremdbefehl
DESCRIPTION:touch $ran
X-DEROZIRI-KIND:PROGRAM
END:VEVENT
END:VCALENDAR
ICS
boxes() { [ "$(xdotool search --onlyvisible --name '^Deroziri$' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 10 boxes || fail "no box asks about the program entry"
unlisted Fremdbefehl || fail "the program entry was taken before it was confirmed"
box=$(xdotool search --onlyvisible --name '^Deroziri$' | grep -v "^$(icon_window)\$" | head -n1)
xdotool windowfocus --sync "$box" key Return
wait_for 10 listed Fremdbefehl || fail "the confirmed program entry was not taken"
wait_for 30 test -e "$ran" || fail "the confirmed program entry did not run"
# Every minute would make khal's listings slow.
rm "$folder/fremd.ics"
wait_for 10 unlisted Fremdbefehl || fail "the program entry removed from the folder stays"

# 4. Removals both ways.
rm "$(grep -l "Aus khal" "$folder"/*.ics)"
wait_for 10 unlisted "Aus khal" || fail "the event removed from the folder is still an entry"
"$deroziri" --loeschen Zahnpflege >"$work/loeschen.out" 2>&1 || fail "--loeschen failed"
wait_for 10 khal_lacks Zahnpflege || fail "khal still shows the entry deleted in Deroziri"

end_deroziri "$clock"
pids=()
echo "PASS"
