#!/usr/bin/env bash
# Idle cost of the running program: starts build/release/deroziri under its
# own Xvfb with an empty list and the clock on, lets it run for a minute
# (or $1 seconds), and prints its CPU time and peak memory. With $2 a
# screenshot of the screen is written there at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shot=${2:-}
program=${DEROZIRI:-build/release/deroziri}
[ -x "$program" ] || { echo "build first: scripts/run.sh builds $program"; exit 1; }

work=$(mktemp -d /tmp/deroziri-idle.XXXXXX)
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -TERM "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 -p "$work/config/deroziri" "$work/run"
# A settings file keeps the about box away; everything else at its defaults.
printf '[Allgemeines]\r\nAnzeigen=Ja\r\n' >"$work/config/deroziri/deroziri.INI"

"$program" >/dev/null 2>&1 &
app_pid=$!
sleep "$seconds"
ticks=$(awk '{print $14 + $15}' "/proc/$app_pid/stat")
hz=$(getconf CLK_TCK)
hwm=$(awk '/VmHWM/ {print $2, $3}' "/proc/$app_pid/status")
rss=$(awk '/VmRSS/ {print $2, $3}' "/proc/$app_pid/status")
[ -n "$shot" ] && import -window root "$shot"
echo "running ${seconds} s: CPU $(awk -v t="$ticks" -v h="$hz" 'BEGIN {printf "%.2f", t / h}') s (user+system), peak memory (VmHWM) $hwm, now (VmRSS) $rss"
