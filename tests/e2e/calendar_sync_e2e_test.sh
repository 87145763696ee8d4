#!/usr/bin/env bash
# End to end, two machines through a CalDAV server: two homes, each with its
# own calendar folder and data file, kept in step by vdirsyncer with a
# Radicale server on 127.0.0.1 (storage and status in the work directory).
# No desktop: `deroziri --kalender` takes each folder's changes in.
#   1. An entry added on A is an entry on B after a sync.
#   2. A deletion on B is one on A after a sync.
#   3. A change on both ends as one entry on both, the same on each, with
#      nothing else lost.
# usage: calendar_sync_e2e_test.sh <deroziri>
set -euo pipefail

deroziri=$1
source "$(dirname "$0")/lib.sh"
needs vdirsyncer radicale
export TZ=Europe/Berlin

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/radicale"
radicale -C "" --server-hosts "127.0.0.1:$port" --auth-type none \
  --storage-filesystem-folder "$work/radicale" >"$work/radicale.out" 2>&1 &
pids+=($!)
url=http://127.0.0.1:$port/anna/kalender/
# Radicale accepts any password without auth; the user owns /anna/.
http() {
  python3 - "$1" "$2" <<'PY'
import base64, sys, urllib.request
request = urllib.request.Request(sys.argv[2], method=sys.argv[1])
request.add_header("Authorization", "Basic " + base64.b64encode(b"anna:x").decode())
try:
    urllib.request.urlopen(request, timeout=5)
except urllib.error.HTTPError as e:
    sys.exit(0 if e.code < 500 else 1)
except OSError:
    sys.exit(1)
PY
}
wait_for 20 http PROPFIND "http://127.0.0.1:$port/" || fail "Radicale does not answer"
http MKCALENDAR "$url" || fail "no calendar on the server"

# home NAME: a home of its own, its folder and vdirsyncer's configuration.
home() {
  local h=$work/$1
  mkdir -p -m 0700 "$h/data/deroziri" "$h/config/deroziri" "$h/run" "$h/kalender" "$h/vdir"
  printf '[Kalender]\r\nOrdner=%s\r\n' "$h/kalender" >"$h/config/deroziri/deroziri.INI"
  cat >"$h/vdir/config" <<CONF
[general]
status_path = "$h/vdir/status/"

[pair kalender]
a = "lokal"
b = "server"
collections = null
conflict_resolution = "a wins"

[storage lokal]
type = "filesystem"
path = "$h/kalender"
fileext = ".ics"

[storage server]
type = "caldav"
url = "$url"
username = "anna"
password = "x"
CONF
}
# on NAME COMMAND...: COMMAND as if run on machine NAME.
on() {
  local h=$work/$1
  shift
  HOME=$h XDG_DATA_HOME=$h/data XDG_CONFIG_HOME=$h/config XDG_RUNTIME_DIR=$h/run \
    VDIRSYNCER_CONFIG=$h/vdir/config "$@"
}
sync() {
  on "$1" vdirsyncer discover >>"$work/vdirsyncer-$1.out" 2>&1 || fail "vdirsyncer discover on $1"
  on "$1" vdirsyncer sync >>"$work/vdirsyncer-$1.out" 2>&1 || fail "vdirsyncer sync on $1"
}
take() { on "$1" "$deroziri" --kalender >>"$work/kalender-$1.out" 2>&1 || fail "--kalender on $1"; }
count() { on "$1" "$deroziri" --liste 2>/dev/null | grep -c -- "$2" || true; }
home a
home b

# 1. Added on A, there on B after a sync.
on a "$deroziri" --neu Treffen --nachricht "Treffen im Park" --erste "10.03.2027 17:00" \
  --tage Mo,Mi,Fr >"$work/neu.out" 2>&1 || fail "--neu on a"
on a "$deroziri" --neu Bleibt --nachricht "bleibt auf beiden" --erste "11.03.2027 08:00" \
  >>"$work/neu.out" 2>&1 || fail "--neu on a"
sync a
sync b
take b
[ "$(count b Treffen)" -eq 1 ] || fail "the entry added on a is not on b"
on b "$deroziri" --liste >"$work/liste-b.out" 2>&1 || true
grep -q "Mo  Mi  Fr" "$work/liste-b.out" || fail "the weekdays did not survive the server"

# 2. Deleted on B, gone on A after a sync.
on b "$deroziri" --loeschen Treffen >>"$work/loeschen.out" 2>&1 || fail "--loeschen on b"
sync b
sync a
take a
[ "$(count a Treffen)" -eq 0 ] || fail "the entry deleted on b is still on a"
[ "$(count a Bleibt)" -eq 1 ] || fail "the deletion took another entry along"

# 3. Changed on both ends between syncs.
change() {
  on "$1" "$deroziri" --loeschen Bleibt >>"$work/change.out" 2>&1 || fail "--loeschen on $1"
  on "$1" "$deroziri" --neu Bleibt --nachricht "$2" --erste "11.03.2027 08:00" \
    >>"$work/change.out" 2>&1 || fail "--neu on $1"
}
change a "von a geändert"
change b "von b geändert"
sync a
sync b
sync a
take a
take b
for m in a b; do
  [ "$(count $m Bleibt)" -eq 1 ] || fail "$m: not one entry after the conflict"
done
text_a=$(on a "$deroziri" --liste 2>/dev/null | grep Bleibt | sed 's/.*Bleibt *//')
text_b=$(on b "$deroziri" --liste 2>/dev/null | grep Bleibt | sed 's/.*Bleibt *//')
[ "$text_a" = "$text_b" ] || fail "the machines differ after the conflict: '$text_a' / '$text_b'"
case $text_a in *"von "?" geändert"*) ;; *) fail "neither change is left: $text_a" ;; esac
[ "$(ls "$work/a/kalender" | wc -l)" -eq 1 ] || fail "a's folder does not hold one file"
echo "PASS"
