#!/usr/bin/env bash
# End to end: the schedule from a terminal, with the real executable.
#   1. No desktop instance: --neu and --loeschen change the data file
#      themselves. A process that holds the instance lock but does not answer
#      is never bypassed: status 1 after a few seconds, the file untouched.
#   2. A running instance (under Xvfb, its clock set by libfaketime) takes
#      --neu over its channel: the entry is saved at once, shows in the open
#      execution list and runs at its minute (the log line); --loeschen takes
#      it out again.
#   3. A stopped instance (SIGSTOP) is reported with status 1; woken up, it
#      does not carry out the change the terminal gave up on.
#   4. --export is read by python3-icalendar; an export imported into an
#      empty schedule gives the same --liste.
# usage: schedule_e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
source "$(dirname "$0")/lib.sh"
start_desktop
export TZ=Europe/Berlin

mark=$work/mark
settings Protokoll=Ja
# The terminal's clock stands still, so that listings compare.
fake_clock "2026-12-21 10:00:00"
terminal() { "${faked[@]}" "$deroziri" "$@"; }

# 1. No instance.
terminal --neu Wasser --nachricht "Ein Glas Wasser trinken" --erste "21.12.2026 13:00" \
  --abstand 2 stunden --tage Mo,Di,Mi,Do,Fr --nachholen keine >"$work/neu.out" 2>&1 ||
  fail "--neu without an instance"
grep -q 'Hinzugefügt: „Wasser“' "$work/neu.out" || fail "no confirmation"
"$entries" show "$data" | grep -q '^Description Wasser$' || fail "not in the data file"
status=0
terminal --neu Wasser --nachricht x >"$work/doppelt.out" 2>&1 || status=$?
[ $status -eq 2 ] || fail "a duplicate gave status $status"
grep -q 'Die gewählte Beschreibung ist bereits vorhanden' "$work/doppelt.out" || fail "no duplicate message"
rm "$work/doppelt.out" "$work/neu.out"

before=$(md5sum <"$data")
# One process that holds the lock and listens nowhere (a child of flock(1)
# would keep it after the kill).
/usr/bin/python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "a"); fcntl.flock(f, fcntl.LOCK_EX); open(sys.argv[2], "w").close(); time.sleep(60)' \
  "$data_dir/deroziri.lock" "$work/held" &
holder=$!
pids+=($holder)
wait_for 5 test -e "$work/held" || fail "the lock holder did not start"
status=0
start=$(date +%s)
terminal --loeschen Wasser >"$work/gesperrt.out" 2>&1 || status=$?
[ $status -eq 1 ] || fail "a lock holder that does not answer gave status $status"
[ $(($(date +%s) - start)) -ge 4 ] || fail "gave up at once instead of waiting for an answer"
grep -q 'Deroziri oder ein anderer Aufruf hält die Datendatei, doch kein Kanal antwortet (kein Socket unter ' \
  "$work/gesperrt.out" || fail "no word of the lock holder without a channel"
[ "$(md5sum <"$data")" = "$before" ] || fail "the file changed behind the lock holder's back"
kill "$holder"
wait "$holder" 2>/dev/null || true
rm "$work/gesperrt.out"

# 2. A running instance; its clock starts ten seconds before 10:01.
start_deroziri desktop "@2026-12-21 10:00:50"
desktop=${pids[-1]}
wait_for 10 icon_shows || fail "no icon"
icon=$(icon_window)
xdotool mousemove --window "$icon" 18 18 click --repeat 2 --delay 80 1
wait_for 10 list_shown || fail "no execution list"
terminal --neu Marke --programm "sh -c \"echo gelaufen > $mark\"" --erste "21.12.2026 10:01" \
  --nicht-als-symbol >"$work/marke.out" 2>&1 || fail "--neu into the running instance"
"$entries" show "$data" | grep -q '^Description Marke$' || fail "the instance did not save the entry"
import -window root "$work/list.png"
wait_for 15 test -s "$mark" || fail "the entry did not run at its minute"
log_line() { grep -q 'Mo 21.12.2026 10:01:00 P sh -c' "$log" 2>/dev/null; }
wait_for 5 log_line || fail "no log line: $(cat "$log" 2>/dev/null)"
terminal --loeschen Marke >"$work/loeschen.out" 2>&1 || fail "--loeschen into the running instance"
! "$entries" show "$data" | grep -q '^Description Marke$' || fail "Marke still in the data file"
status=0
terminal --loeschen Marke >"$work/fehlt.out" 2>&1 || status=$?
[ $status -eq 1 ] || fail "deleting a missing entry gave status $status"
grep -q 'Kein Eintrag „Marke“ vorhanden' "$work/fehlt.out" || fail "no word of the missing entry"
rm "$work"/marke.out "$work"/loeschen.out "$work"/fehlt.out

# 3. A stopped instance.
kill -STOP "$desktop"
status=0
terminal --neu Spaet --nachricht "zu spät" >"$work/spaet.out" 2>&1 || status=$?
kill -CONT "$desktop"
[ $status -eq 1 ] || fail "a stopped instance gave status $status"
grep -q 'antwortet aber nicht' "$work/spaet.out" || fail "no word of the stopped instance"
sleep 1
terminal --neu Danach --nachricht "wieder wach" --erste "22.12.2026 09:00" >/dev/null 2>&1 ||
  fail "the woken instance does not answer"
shown=$("$entries" show "$data")
! grep -q '^Description Spaet$' <<<"$shown" || fail "the change given up on was carried out"
grep -q '^Description Danach$' <<<"$shown" || fail "the woken instance did not save"
rm "$work/spaet.out"
alive "$desktop" || fail "the instance died"
kill -TERM "$desktop"
wait "$desktop" 2>/dev/null || true

# 4. iCalendar out and in.
terminal --neu "Bericht, Woche; 1\\2" --programm "libreoffice --writer /home/anna/Wochenbericht – Übersicht über das Jahr.odt" \
  --erste "25.12.2026 15:00" --abstand 7 tage --tage Fr >/dev/null 2>&1 || fail "--neu Bericht"
terminal --neu Zahnarzt --nachricht "Zahnarzttermin um 16 Uhr, Karte mitnehmen" \
  --erste "22.12.2026 14:00" --abstand 1 einmalig --nachholen alle >/dev/null 2>&1 || fail "--neu Zahnarzt"
terminal --export "$work/termine.ics" || fail "--export"
/usr/bin/python3 - "$work/termine.ics" <<'EOF' || fail "python3-icalendar does not read the export as written"
import sys, icalendar
raw = open(sys.argv[1], 'rb').read()
lines = raw.split(b'\r\n')
assert lines[-1] == b'' and b'\n' not in raw.replace(b'\r\n', b''), 'lines end in CRLF'
assert max(len(l) for l in lines) <= 75, 'folded at 75 octets'
cal = icalendar.Calendar.from_ical(raw)
events = {str(e['SUMMARY']): e for e in cal.walk('VEVENT')}
assert set(events) == {'Wasser', 'Danach', 'Bericht, Woche; 1\\2', 'Zahnarzt'}, events.keys()
w = events['Wasser']
assert w['DTSTART'].dt.isoformat() == '2026-12-21T13:00:00+01:00', w['DTSTART'].dt
assert w['RRULE']['FREQ'] == ['HOURLY'] and w['RRULE']['INTERVAL'] == [2], w['RRULE']
assert w['RRULE']['BYDAY'] == ['MO', 'TU', 'WE', 'TH', 'FR'], w['RRULE']
assert str(w['X-DEROZIRI-CATCHUP']) == 'NONE' and str(w['X-DEROZIRI-KIND']) == 'MESSAGE'
b = events['Bericht, Woche; 1\\2']
assert str(b['DESCRIPTION']) == 'libreoffice --writer /home/anna/Wochenbericht – Übersicht über das Jahr.odt'
assert b['RRULE']['FREQ'] == ['DAILY'] and b['RRULE']['INTERVAL'] == [7] and b['RRULE']['BYDAY'] == ['FR']
assert str(b['X-DEROZIRI-MINIMIZED']) == 'TRUE' and str(b['X-DEROZIRI-KIND']) == 'PROGRAM'
z = events['Zahnarzt']
assert 'RRULE' not in z and str(z['X-DEROZIRI-CATCHUP']) == 'ALL'
assert all(str(e['UID']) and e.get('DTSTAMP') for e in events.values())
tz = cal.walk('VTIMEZONE')[0]
assert str(tz['TZID']) == 'Europe/Berlin'
EOF
terminal --liste >"$work/vorher.txt"
mv "$data" "$work/alt.DAT"
# The export holds a program entry: taken only when asked for.
terminal --import "$work/termine.ics" --mit-programmen >"$work/import.out" 2>&1 || fail "--import"
terminal --liste >"$work/nachher.txt"
diff "$work/vorher.txt" "$work/nachher.txt" >"$work/liste.out" || fail "the round trip changed --liste"
status=0
terminal --import "$work/termine.ics" --mit-programmen >"$work/wieder.out" 2>&1 || status=$?
[ $status -eq 1 ] || fail "importing every entry again gave status $status"
[ "$(grep -c 'Übersprungen: „.*“: Ein Eintrag dieses Namens ist bereits vorhanden.' "$work/wieder.out")" -eq 4 ] ||
  fail "the duplicates were not named"
echo "PASS"
