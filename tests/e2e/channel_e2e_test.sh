#!/usr/bin/env bash
# End to end: 50 `--neu` at once into a running clock are all carried out,
# each exactly once, and each terminal says so. Then a directory in the
# channel's place: the clock says at its start that it has no channel, and a
# `--neu` says that, not "antwortet nicht".
# usage: channel_e2e_test.sh <deroziri>
set -euo pipefail
deroziri=$1
source "$(dirname "$0")/lib.sh"
start_desktop
settings

"$deroziri" >"$work/clock.out" 2>&1 &
pid=$!
pids=("$pid")
wait_for 10 icon_shows || fail "no icon"
channel_of() { ls "$XDG_RUNTIME_DIR"/*.sock 2>/dev/null | head -n1; }
wait_for 10 test -n "$(channel_of)" || fail "no channel socket"
channel=$(channel_of)

senders=()
for i in $(seq 1 50); do
  "$deroziri" --neu "Eintrag $i" --nachricht "Text $i ü" --erste "05.01.2027 1$((i % 10)):0$((i % 6))" \
    --tage Mo,Mi --abstand 2 stunden --nachholen keine >"$work/neu$i.out" 2>&1 &
  senders+=($!)
done
for i in $(seq 1 50); do
  status=0
  wait "${senders[$((i - 1))]}" || status=$?
  [ "$status" -eq 0 ] || fail "--neu $i ended with $status: $(cat "$work/neu$i.out")"
  grep -qx "Hinzugefügt: „Eintrag $i“" "$work/neu$i.out" || fail "--neu $i said: $(cat "$work/neu$i.out")"
done
"$deroziri" --liste >"$work/liste.out" 2>&1
for i in $(seq 1 50); do
  n=$(grep -c "Eintrag $i  *Text $i ü\$" "$work/liste.out" || true)
  [ "$n" -eq 1 ] || fail "Eintrag $i is listed $n times"
done
grep -qx "50 Einträge" "$work/liste.out" || fail "the list: $(tail -n1 "$work/liste.out")"
end_deroziri "$pid"

# No channel: what is in the socket's place is named at the start and by the
# terminal, at once.
mkdir "$channel"
"$deroziri" >"$work/nochannel.out" 2>&1 &
pid=$!
pids=("$pid")
wait_for 10 icon_shows || fail "no icon without a channel"
wait_for 5 grep -q "Kein Kanal für Befehle aus dem Terminal: an seiner Stelle liegt ein Verzeichnis" \
  "$work/nochannel.out" || fail "the start said nothing of the channel"
status=0
"$deroziri" --neu Ohne --nachricht x >"$work/ohne.out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "--neu without a channel ended with $status"
grep -q "läuft, hat aber keinen Kanal für Befehle (an seiner Stelle liegt ein Verzeichnis: $channel)" \
  "$work/ohne.out" || fail "--neu said: $(cat "$work/ohne.out")"
end_deroziri "$pid"
[ -d "$channel" ] || fail "the directory in the channel's place was removed"
echo "50 parallel --neu carried out once each; no channel named"
