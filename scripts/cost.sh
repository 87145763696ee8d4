#!/usr/bin/env bash
# The cost of running all day, side by side under one Xvfb (run by hand, not
# by the tests). Eight programs run at once for a minute, three times:
# Deroziri with an empty list, Deroziri with 16,380 entries (none due),
# `xclock -update 1` (Debian x11-apps), a bare Qt icon (tools/bare_icon), the
# floor, three hands drawn with plain XCB once a second (tools/xcb_clock), and
# the floor's drawing timed by Qt's event loop, a QCoreApplication's, a
# QGuiApplication's and a QApplication's (tools/qt_loop_clock): what Qt's
# loop alone costs.
# For each it prints CPU time, wake-ups (voluntary context switches, all
# threads), system calls, peak RSS and private memory (Private_Dirty, at the
# end of the minute) over the minute, then the medians of
# the three runs and the ratios; last the start-up time to the first painted
# icon of Deroziri with the full list, with the empty one and of the bare
# icon, in STARTS rounds (default 21) of one start each.
#   scripts/cost.sh [seconds per run, default 60] [runs, default 3]
# DEROZIRI=<path> measures another build of the program with the same aids
# (BUILD, default build/release, holds the tools).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
runs=${2:-3}
build=${BUILD:-build/release}
program=${DEROZIRI:-$build/deroziri}  # another build of the program to compare
for f in tools/bare_icon tools/first_paint tools/full_schedule tools/xcb_clock tools/qt_loop_clock; do
  [ -x "$build/$f" ] || { echo "build first: cmake --build $build (missing $build/$f)"; exit 1; }
done
[ -x "$program" ] || { echo "no program at $program"; exit 1; }
command -v xclock >/dev/null || { echo "xclock missing (Debian package x11-apps)"; exit 1; }
command -v perf >/dev/null || { echo "perf missing (Debian package linux-perf)"; exit 1; }

# shellcheck source=scripts/measure-common.sh
source scripts/measure-common.sh
start_measuring cost

# A home of its own per Deroziri (each holds its own instance lock), the icon
# at a place of its own, no about box.
home() {
  local dir=$work/$1
  mkdir -m 0700 -p "$dir/data/deroziri" "$dir/config/deroziri" "$dir/run"
  printf '[Allgemeines]\r\nAnzeigen=Ja\r\nBenutzerXY=Ja\r\nX=%s\r\nY=%s\r\n' "$2" "$3" \
    >"$dir/config/deroziri/deroziri.INI"
  echo "$dir"
}
empty=$(home empty 8 436)
full=$(home full 60 436)
"$build/tools/full_schedule" "$full/data/deroziri/deroziri.DAT"

# The environment of a program run in that home (env execs it, so $! is its pid).
in_home() {
  echo HOME="$1" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" XDG_RUNTIME_DIR="$1/run"
}

# Voluntary context switches, over all threads.
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
private_kb() { awk '/^Private_Dirty/ {print $2}' "/proc/$1/smaps_rollup"; }

names=(deroziri_empty deroziri_full xclock bare_qt xcb_floor qt_core_loop qt_gui_loop qt_widgets_loop)
results=$work/results
: >"$results"
for run in $(seq "$runs"); do
  pids=()
  # shellcheck disable=SC2046
  env $(in_home "$empty") "$program" >/dev/null 2>&1 &
  pids+=($!)
  # shellcheck disable=SC2046
  env $(in_home "$full") "$program" >/dev/null 2>&1 &
  pids+=($!)
  xclock -update 1 -geometry +200+300 >/dev/null 2>&1 &
  pids+=($!)
  "$build/tools/bare_icon" 112 436 >/dev/null 2>&1 &
  pids+=($!)
  "$build/tools/xcb_clock" 164 436 >/dev/null 2>&1 &
  pids+=($!)
  "$build/tools/qt_loop_clock" 216 436 >/dev/null 2>&1 &
  pids+=($!)
  "$build/tools/qt_loop_clock" 268 436 gui >/dev/null 2>&1 &
  pids+=($!)
  "$build/tools/qt_loop_clock" 320 436 widgets >/dev/null 2>&1 &
  pids+=($!)
  sleep 5  # start-up is measured on its own below
  cpu0=() sw0=() counters=()
  for i in "${!names[@]}"; do
    cpu0[i]=$(cpu_us "${pids[$i]}")
    sw0[i]=$(switches "${pids[$i]}")
    perf stat -e raw_syscalls:sys_enter -x, -o "$work/syscalls.$i" -p "${pids[$i]}" \
      -- sleep "$seconds" 2>/dev/null &
    counters+=($!)
  done
  for c in "${counters[@]}"; do wait "$c" || true; done
  for i in "${!names[@]}"; do
    p=${pids[$i]}
    cpu=$(($(cpu_us "$p") - cpu0[i]))
    sw=$(($(switches "$p") - sw0[i]))
    calls=$(awk -F, '/raw_syscalls/ {print $1}' "$work/syscalls.$i")
    echo "$run ${names[$i]} $cpu $sw ${calls:-0} $(peak_kb "$p") $(private_kb "$p")" >>"$results"
  done
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
done

echo "== ${runs} runs of ${seconds} s side by side (per minute: CPU ms, wake-ups/s, syscalls/s, peak RSS, private)"
awk -v s="$seconds" '{printf "run %s %-15s CPU %6.1f ms/min  wake-ups %5.2f/s  syscalls %7.1f/s  peak RSS %6.1f MB  private %5.2f MB\n",
  $1, $2, $3 * 60 / s / 1000, $4 / s, $5 / s, $6 / 1024, $7 / 1024}' "$results"

median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
column() { awk -v n="$1" -v c="$2" '$2 == n {print $c}' "$results" | median; }
echo "== medians"
for n in "${names[@]}"; do
  printf '%-15s CPU %6.1f ms/min  wake-ups %5.2f/s  syscalls %7.1f/s  peak RSS %6.1f MB  private %5.2f MB\n' "$n" \
    "$(awk -v v="$(column "$n" 3)" -v s="$seconds" 'BEGIN {print v * 60 / s / 1000}')" \
    "$(awk -v v="$(column "$n" 4)" -v s="$seconds" 'BEGIN {print v / s}')" \
    "$(awk -v v="$(column "$n" 5)" -v s="$seconds" 'BEGIN {print v / s}')" \
    "$(awk -v v="$(column "$n" 6)" 'BEGIN {print v / 1024}')" \
    "$(awk -v v="$(column "$n" 7)" 'BEGIN {print v / 1024}')"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
# The median over the runs of each run's own ratio: the programs of one run
# share its conditions.
run_ratio() {
  awk -v a="$1" -v b="$2" -v c="$3" '$2 == a {x[$1] = $c} $2 == b {y[$1] = $c}
    END {for (r in x) if (y[r] > 0) print x[r] / y[r]}' "$results" | median |
    awk '{printf "%.2f", $1}'
}
echo "== ratios, median of the runs' own (goal)"
echo "CPU, Deroziri empty / XCB floor:      $(run_ratio deroziri_empty xcb_floor 3)  (at most 1.5)"
echo "CPU, Qt's core loop / XCB floor:      $(run_ratio qt_core_loop xcb_floor 3)  (the floor's drawing in Qt's loop)"
echo "CPU, Qt's GUI loop / XCB floor:       $(run_ratio qt_gui_loop xcb_floor 3)"
echo "CPU, Qt's widgets loop / XCB floor:   $(run_ratio qt_widgets_loop xcb_floor 3)"
echo "CPU, Deroziri empty / Qt's GUI loop:  $(run_ratio deroziri_empty qt_gui_loop 3)"
echo "CPU, Deroziri empty / widgets loop:   $(run_ratio deroziri_empty qt_widgets_loop 3)"
echo "CPU, Deroziri empty / xclock:         $(run_ratio deroziri_empty xclock 3)  (at most 1.1)"
echo "wake-ups per second, Deroziri empty:  $(awk -v v="$(column deroziri_empty 4)" -v s="$seconds" 'BEGIN {printf "%.2f", v / s}')  (at most 1)"
echo "CPU, Deroziri full / empty:           $(run_ratio deroziri_full deroziri_empty 3)  (at most 1.1)"
echo "peak RSS, Deroziri empty / bare Qt:   $(run_ratio deroziri_empty bare_qt 6)  (at most 1.05)"
echo "private, Deroziri empty / xclock:     $(run_ratio deroziri_empty xclock 7)  (at most 1)"
echo "private, Deroziri full - empty:       $(awk -v a="$(column deroziri_full 7)" -v b="$(column deroziri_empty 7)" 'BEGIN {printf "%.2f MB", (a - b) / 1024}')  (at most the records' own size)"

# Start-up to the first painted icon: the pixels at the icon's place change.
# Each round starts Deroziri with the full list, with the empty one and the
# bare icon once, in turn, so that the three share the machine's moods.
starts=${STARTS:-21}
for _ in $(seq "$starts"); do
  # shellcheck disable=SC2046
  echo "full $(env $(in_home "$full") "$build/tools/first_paint" 60 436 "$program")"
  sleep 0.3
  # shellcheck disable=SC2046
  echo "empty $(env $(in_home "$empty") "$build/tools/first_paint" 8 436 "$program")"
  sleep 0.3
  echo "bare $("$build/tools/first_paint" 112 436 "$build/tools/bare_icon" 112 436)"
  sleep 0.3
done >"$work/startup"
kind() { awk -v k="$1" '$1 == k {print $2}' "$work/startup"; }
# The median over the rounds of each round's own ratio to the bare icon.
round_ratio() {
  paste <(kind "$1") <(kind bare) | awk '$2 > 0 {print $1 / $2}' | median |
    awk '{printf "%.2f", $1}'
}
d=$(kind full | median)
e=$(kind empty | median)
b=$(kind bare | median)
echo "== start-up to the first painted icon ($starts rounds; medians)"
echo "Deroziri, 16,380 entries: ${d} ms   empty list: ${e} ms   bare Qt icon: ${b} ms"
echo "ratio to the bare icon, 16,380 entries: $(ratio "$d" "$b") (of medians), $(round_ratio full) (per round)  (at most 1.1)"
echo "ratio to the bare icon, empty list:     $(ratio "$e" "$b") (of medians), $(round_ratio empty) (per round)"
