# shellcheck shell=bash
# Sourced by the measuring scripts (cost.sh, side-by-side.sh): a work
# directory under /tmp and an Xvfb of their own, both gone at exit with the
# programs in `pids`. Sets work, DISPLAY and XDG_RUNTIME_DIR.
#   start_measuring NAME
start_measuring() {
  work=$(mktemp -d "/tmp/deroziri-$1.XXXXXX")
  xvfb_pid=""
  pids=()
  trap stop_measuring EXIT
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  unset QT_QPA_PLATFORM
  export XDG_RUNTIME_DIR=$work/run
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
}

stop_measuring() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}

# CPU time of a process over all its threads, in µs on the CPU (from the
# scheduler: clock ticks are too coarse).
cpu_us() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%d", s / 1000}'; }
