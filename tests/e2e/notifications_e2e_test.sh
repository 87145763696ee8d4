#!/usr/bin/env bash
# End to end under a real notification server: dunst on a session bus of the
# test's own. Four message entries are due at 10:01. An action taken on a
# notification closes it ("In 10 Minuten erneut" through dunst's menu, a
# click through its default action), so that it cannot be pressed twice.
# The program's end closes what it still shows and keeps the snoozes; dunst
# ended with notifications open brings their messages as boxes.
# usage: notifications_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs dunst dunstctl dbus-daemon xdotool

start_desktop
start_private_bus

# dunst's menu of actions asks dmenu; here a script takes the snooze of the
# notification with the smallest id: lines read "#label (summary) [id,key]".
cat >"$work/choose" <<PICK
#!/bin/sh
tee -a "$work/menus.out" | grep 'snooze\]$' | sort -t '[' -k 2 -n | head -n 1
PICK
chmod +x "$work/choose"
printf '[global]\n    dmenu = %s\n' "$work/choose" >"$work/dunstrc"
dunst -conf "$work/dunstrc" >"$work/dunst.out" 2>&1 &
dunst_pid=$!
pids+=("$dunst_pid")
dunst_answers() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
    grep -q true
}
# dunstctl, told not to wait long for an answer.
dunstctl_path=$(type -P dunstctl)
dunstctl() { timeout 10 "$dunstctl_path" "$@"; }
wait_for 10 dunst_answers || fail "dunst did not start"
displayed() { [ "$(dunstctl count displayed 2>/dev/null)" = "$1" ]; }
snoozes() { [ -f "$data_dir/deroziri.SNZ" ] && wc -l <"$data_dir/deroziri.SNZ" || echo 0; }

settings Protokoll=Ja Benachrichtigung=Ja
fake_clock "@2026-12-21 10:00:00"
for text in eins zwei drei vier; do
  "${faked[@]}" "$deroziri" --neu "$text" --nachricht "$text" --erste "21.12.2026 10:01" \
    --abstand 1 einmalig >"$work/new.out" 2>&1 || fail "--neu $text"
done
start_deroziri app "@2026-12-21 10:00:58"
app_pid=${pids[-1]}
wait_for 15 displayed 4 || fail "dunst shows $(dunstctl count displayed) notifications, not 4"
snoozed() { grep -c " $1\$" "$data_dir/deroziri.SNZ" 2>/dev/null || true; }

# "In 10 Minuten erneut" on "eins": snoozed once, and closed.
dunstctl context
wait_for 5 displayed 3 || fail "the snoozed notification stays on the screen"
wait_for 5 test "$(snoozes)" -eq 1 || fail "no snooze written"
# A click on the topmost: its default action, "OK", closes it.
dunstctl action 0
wait_for 5 displayed 2 || fail "the notification clicked stays on the screen"
[ "$(snoozes)" -eq 1 ] || fail "\"OK\" snoozed: $(cat "$data_dir/deroziri.SNZ")"
# The menu again: "eins" is no longer there to be pressed twice; the snooze
# goes to the next.
dunstctl context
wait_for 5 displayed 1 || fail "the second snoozed notification stays on the screen"
wait_for 5 test "$(snoozes)" -eq 2 || fail "the second snooze was not written"
[ "$(snoozed eins)" -eq 1 ] || fail "\"eins\" was snoozed twice: $(cat "$data_dir/deroziri.SNZ")"
[ -z "$(window_named '^Deroziri - Nachricht$')" ] || fail "a box came up while dunst runs"

# The program ends with "vier" open: it closes it; the snoozes are kept and
# come back at the next start, when their time has come.
end_deroziri "$app_pid"
wait_for 5 displayed 0 || fail "the program ended, its notification stays"
[ "$(snoozes)" -eq 2 ] || fail "the snoozes were not kept at the end"
pids=("${pids[@]:0:2}")  # the bus, dunst: an ended process's id may soon be another's
start_deroziri again "@2026-12-21 10:11:05"
app_pid=${pids[-1]}
wait_for 15 displayed 2 || fail "the snoozes came back as $(dunstctl count displayed) notifications, not 2"

# dunst ends with them open: their boxes come, one after the other.
kill -TERM "$dunst_pid"
wait_for 5 gone "$dunst_pid" || fail "dunst did not end"
wait_for 10 window_shown '^Deroziri - Nachricht$' || fail "the messages dunst dropped are lost"
[ "$(xdotool search --onlyvisible --name '^Deroziri - Nachricht$' | wc -l)" -eq 1 ] ||
  fail "more than one box at a time"
alive "$app_pid" || fail "the program ended"
end_deroziri "$app_pid"
echo "PASS"
