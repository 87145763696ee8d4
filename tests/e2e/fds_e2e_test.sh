#!/usr/bin/env bash
# End to end: a program the scheduler starts holds none of the running
# program's descriptors (instance lock, signal pipe, X connection): an entry
# due now starts list_fds, which writes the descriptors it was given.
# usage: fds_e2e_test.sh <deroziri> <e2e_entries> <list_fds>
set -euo pipefail
deroziri=$1
entries=$2
list_fds=$3
source "$(dirname "$0")/lib.sh"

start_desktop
settings Protokoll=Ja
out=$work/fds
# Due this minute on the real clock (a preloaded fake clock would show up
# among the child's descriptors); a minute passing meanwhile is caught up.
read -r year month day hour minute < <(date '+%Y %-m %-d %-H %-M')
# The command must fit the entry's 80 characters wherever the build tree is.
cp "$list_fds" "$work/list_fds"
"$entries" make "$data" "$work/list_fds $out" "$year" "$month" "$day" "$hour" \
  "$minute" || fail "data file not written"
"$deroziri" >"$work/deroziri.out" 2>&1 &
pids+=($!)
wait_for 15 test -s "$out" || fail "the entry's program did not run"
icon_shows || fail "no icon"
# The program really holds what it must not pass on.
own=$(ls -l "/proc/${pids[0]}/fd" | grep -c -e 'socket:' -e 'pipe:' -e '\.lock') || true
[ "$own" -ge 3 ] || fail "the program itself holds only $own lock, pipe and socket descriptors"
while read -r number target; do
  [ "$number" -lt 3 ] || fail "the started program holds descriptor $number ($target)"
done <"$out"
echo PASS
