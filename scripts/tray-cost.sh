#!/usr/bin/env bash
# What the clock as a tray item costs, itself and the panel that shows it (run
# by hand, not by the tests). One Xvfb, a session bus of its own and
# lxqt-panel with its status notifier plugin; each run measures four minutes
# in turn, SECONDS each:
#   panel_alone    the panel with no item, no Deroziri
#   desktop_icon   Deroziri as the desktop icon (Systembereich=Nein)
#   tray_seconds   Deroziri as the tray item, second hand on: a new picture a second
#   tray_minutes   the same, second hand off: a new picture a minute
# and prints CPU time per minute of Deroziri, the panel and the bus daemon
# (which carries every picture), and Deroziri's wake-ups, then the medians.
# DEROZIRI=<path> measures another build of the program.
#   scripts/tray-cost.sh [seconds per minute measured, default 60] [runs, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
runs=${2:-3}
program=${DEROZIRI:-build/release/deroziri}
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
command -v lxqt-panel >/dev/null || { echo "lxqt-panel missing (scripts/deps.sh)"; exit 1; }

# shellcheck source=scripts/measure-common.sh
source scripts/measure-common.sh
start_measuring tray-cost

printf '<busconfig><type>session</type><listen>unix:dir=%s</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/>
<allow own="*"/></policy></busconfig>\n' "$work" >"$work/bus.conf"
dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 \
  3>"$work/bus.address" >/dev/null 2>&1 &
bus_pid=$!
pids+=("$bus_pid")
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.1; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

mkdir -p "$work/panel/lxqt"
printf '[General]\n__userfile__=true\n\n[panel1]\nplugins=statusnotifier\nposition=Top\npanelSize=32\niconSize=22\nwidth=100\nwidth-percent=true\n\n[statusnotifier]\ntype=statusnotifier\n' \
  >"$work/panel/lxqt/panel.conf"
XDG_CONFIG_HOME=$work/panel lxqt-panel >/dev/null 2>&1 &
panel_pid=$!
pids+=("$panel_pid")

home=$work/home
mkdir -m 0700 -p "$home/data/deroziri" "$home/config/deroziri"
ini=$home/config/deroziri/deroziri.INI
# CPU time per thread (tid and ns on the CPU, from the scheduler); the time
# between two of them is summed over the threads that both hold, since a
# thread's count goes when it ends (the panel starts short-lived ones).
threads_ns() { for t in /proc/"$1"/task/*; do echo "${t##*/} $(cut -d' ' -f1 "$t/schedstat")"; done 2>/dev/null; }
between_us() { awk 'NR == FNR {a[$1] = $2; next} ($1 in a) {s += $2 - a[$1]} END {printf "%d", s / 1000}' "$1" "$2"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
items() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
    string:RegisteredStatusNotifierItems 2>/dev/null | grep -c 'string "' || true
}

results=$work/results
: >"$results"
for run in $(seq "$runs"); do
  for kind in panel_alone desktop_icon tray_seconds tray_minutes; do
    program_pid=""
    case $kind in
      desktop_icon) printf '[Allgemeines]\r\nSystembereich=Nein\r\n' >"$ini" ;;
      tray_seconds) printf '[Allgemeines]\r\nSystembereich=Ja\r\n' >"$ini" ;;
      tray_minutes) printf '[Allgemeines]\r\nSystembereich=Ja\r\n[Sekundenzeiger]\r\nAnzeigen=Nein\r\n' >"$ini" ;;
    esac
    if [ "$kind" != panel_alone ]; then
      HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config "$program" >/dev/null 2>&1 &
      program_pid=$!
      pids+=("$program_pid")
    fi
    sleep 5
    case $kind in tray_*) [ "$(items)" -ge 1 ] || { echo "no tray item in $kind"; exit 1; } ;; esac
    threads_ns "$panel_pid" >"$work/panel.0"
    threads_ns "$bus_pid" >"$work/bus.0"
    d0=0 s0=0
    [ -z "$program_pid" ] || { d0=$(cpu_us "$program_pid"); s0=$(switches "$program_pid"); }
    sleep "$seconds"
    threads_ns "$panel_pid" >"$work/panel.1"
    threads_ns "$bus_pid" >"$work/bus.1"
    p=$(between_us "$work/panel.0" "$work/panel.1") b=$(between_us "$work/bus.0" "$work/bus.1") d=0 s=0
    [ -z "$program_pid" ] || {
      d=$(($(cpu_us "$program_pid") - d0))
      s=$(($(switches "$program_pid") - s0))
      kill -TERM "$program_pid"
      wait "$program_pid" 2>/dev/null || true
    }
    echo "$run $kind $d $s $p $b" >>"$results"
  done
done

echo "== ${runs} runs of ${seconds} s (per minute: CPU ms; Deroziri's wake-ups a second)"
awk -v s="$seconds" '{printf "run %s %-13s Deroziri %6.1f ms  wake-ups %5.2f/s  panel %7.1f ms  bus %6.1f ms\n",
  $1, $2, $3 * 60 / s / 1000, $4 / s, $5 * 60 / s / 1000, $6 * 60 / s / 1000}' "$results"
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
column() { awk -v n="$1" -v c="$2" '$2 == n {print $c}' "$results" | median; }
echo "== medians"
for kind in panel_alone desktop_icon tray_seconds tray_minutes; do
  awk -v k="$kind" -v d="$(column "$kind" 3)" -v w="$(column "$kind" 4)" -v p="$(column "$kind" 5)" \
    -v b="$(column "$kind" 6)" -v s="$seconds" \
    'BEGIN {printf "%-13s Deroziri %6.1f ms/min  wake-ups %5.2f/s  panel %7.1f ms/min  bus %6.1f ms/min\n",
      k, d * 60 / s / 1000, w / s, p * 60 / s / 1000, b * 60 / s / 1000}'
done
