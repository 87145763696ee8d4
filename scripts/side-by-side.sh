#!/usr/bin/env bash
# Programs side by side under one Xvfb, their CPU time per minute (run by hand,
# not by the tests): to compare builds or ways of a tool in the same
# conditions, where scripts/cost.sh compares the fixed set of programs.
#   scripts/side-by-side.sh SECONDS RUNS LABEL=COMMAND...
# A COMMAND "deroziri[:PATH] [VAR=VALUE...]" starts a Deroziri (default
# BUILD/deroziri, BUILD default build/release) in a home of its own with an
# empty list, the environment given; any other COMMAND runs as it stands, with
# @X replaced by an x position of its own. Prints one line per run, CPU
# ms/min in the order given.
#   scripts/side-by-side.sh 60 4 old=deroziri:/tmp/old/deroziri new=deroziri \
#     floor="build/release/tools/xcb_clock @X 436" none="build/release/tools/xcb_clock @X 436 none"
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 3 ] || { sed -n '2,13p' "$0"; exit 2; }
seconds=$1
runs=$2
shift 2
build=${BUILD:-build/release}

# shellcheck source=scripts/measure-common.sh
source scripts/measure-common.sh
start_measuring side

labels=()
for a in "$@"; do labels+=("${a%%=*}"); done
echo "run ${labels[*]}  (CPU ms/min)"
for run in $(seq "$runs"); do
  pids=()
  x=8
  n=0
  for a in "$@"; do
    command=${a#*=}
    if [[ $command == deroziri || $command == deroziri:* || $command == "deroziri "* ]]; then
      read -r first settings <<<"$command"
      program=$build/deroziri
      [[ $first == deroziri:* ]] && program=${first#deroziri:}
      home=$work/home$n
      rm -rf "$home"
      mkdir -p "$home/data/deroziri" "$home/config/deroziri"
      mkdir -m 0700 "$home/run"
      printf '[Allgemeines]\r\nAnzeigen=Ja\r\nBenutzerXY=Ja\r\nX=%s\r\nY=436\r\n' "$x" \
        >"$home/config/deroziri/deroziri.INI"
      # shellcheck disable=SC2086
      env HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/run" $settings "$program" >/dev/null 2>&1 &
    else
      # shellcheck disable=SC2086
      ${command//@X/$x} >/dev/null 2>&1 &
    fi
    pids+=($!)
    x=$((x + 52))
    n=$((n + 1))
  done
  sleep 5  # past the start
  start=()
  for i in "${!pids[@]}"; do start[i]=$(cpu_us "${pids[$i]}"); done
  sleep "$seconds"
  line="$run"
  for i in "${!pids[@]}"; do
    used=$(($(cpu_us "${pids[$i]}") - start[i]))
    line="$line $(awk -v c="$used" -v s="$seconds" 'BEGIN {printf "%.2f", c * 60 / s / 1000}')"
  done
  echo "$line"
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
done
