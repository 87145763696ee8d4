#!/usr/bin/env bash
# End to end: the real executable under its own Xvfb, in fresh data and
# settings directories, on a clock set by libfaketime to Monday 21 December
# 2026, 10:00:00.
#   1. A program entry due at 10:00 (written with the program's own
#      SaveEntries) starts a command that leaves a mark; the log gets its
#      line, the data file the advanced NextRun and the new LastRun.
#   2. A second start shows the refusal and ends; the first runs on.
#   3. SIGTERM ends the first cleanly.
# On the way it checks that the icon shows as a 36 x 36 window.
# usage: e2e_test.sh <deroziri> <e2e_entries>
set -euo pipefail

deroziri=$1
entries=$2
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || { echo "libfaketime missing (package faketime)"; exit 1; }

work=$(mktemp -d /tmp/deroziri-e2e.XXXXXX)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/e2e_common.sh"
start_desktop
# ASan (sanitizer build) must not insist on coming first before libfaketime.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0

data=$work/data/deroziri/deroziri.DAT
log=$work/data/deroziri/deroziri.LOG
mark=$work/mark
# A settings file with the log on (its presence also keeps the about box away).
printf '[Allgemeines]\r\nProtokoll=Ja\r\n' >"$work/config/deroziri/deroziri.INI"
command="sh -c \"echo gelaufen > $mark\""
"$entries" make "$data" "$command" 2026 12 21 10 0 || fail "data file not written"

start() {
  env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-21 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}

# 1. The due entry runs.
start first
first=${pids[0]}
wait_for 15 test -s "$mark" || fail "the command left no mark"
[ "$(cat "$mark")" = gelaufen ] || fail "mark holds '$(cat "$mark")'"
expected_log=$(printf 'Deroziri Protokolldatei\r\n\r\n  Mo 21.12.2026 10:00:00 P %s\r\n' "$command" | od -c)
log_complete() { [ "$(od -c <"$log")" = "$expected_log" ]; }
wait_for 5 log_complete || fail "log is: $(od -c <"$log")"
expected_data=$'NextRun 22.12.2026 10:00:00\nLastRun 21.12.2026 10:00:00'
data_saved() { [ "$("$entries" dump "$data")" = "$expected_data" ]; }
wait_for 5 data_saved || fail "data file holds: $("$entries" dump "$data")"

# The icon on the screen: 36 x 36 pixels.
icon=$(xdotool search --onlyvisible --name '^Deroziri$' | head -n1)
[ -n "$icon" ] || fail "no icon window"
xdotool getwindowgeometry "$icon" | grep -q 'Geometry: 36x36' ||
  fail "icon geometry: $(xdotool getwindowgeometry "$icon")"

# 2. A second start is refused; the first is not touched.
data_before=$(od -c <"$data")
start second
second=${pids[1]}
refusal() { xdotool search --name "Deroziri - Ausführungsfehler" 2>/dev/null | head -n1; }
has_refusal() { [ -n "$(refusal)" ]; }
wait_for 15 has_refusal || fail "no refusal box"
box=$(refusal)
xdotool windowfocus --sync "$box" key --clearmodifiers Return
gone() { ! alive "$second"; }
wait_for 10 gone || fail "the second instance did not end"
status=0
wait "$second" || status=$?
[ "$status" -eq 0 ] || fail "second instance ended with $status"
alive "$first" || fail "the first instance ended"
[ "$(od -c <"$data")" = "$data_before" ] || fail "the second instance changed the data file"

# 3. SIGTERM ends the first instance cleanly.
kill -TERM "$first"
gone_first() { ! alive "$first"; }
wait_for 10 gone_first || fail "SIGTERM did not end the program"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "first instance ended with $status"
pids=()
echo "PASS"
