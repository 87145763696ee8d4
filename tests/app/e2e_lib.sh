# For the end-to-end scripts that test single faults: a fresh work directory
# removed at exit with every program still running, the shared helpers of
# e2e_common.sh, and the program's directories and icon. Source it after
# `set -euo pipefail`; call start_desktop before the program starts.

work=$(mktemp -d /tmp/deroziri-e2e.XXXXXX)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

data_dir=$work/data/deroziri
config_dir=$work/config/deroziri

# The icon window of a running program, if it shows.
icon_window() { xdotool search --onlyvisible --name '^Deroziri$' 2>/dev/null | head -n1; }
icon_shows() { [ -n "$(icon_window)" ]; }

# start_deroziri NAME [CLOCK]: the program under libfaketime, its clock
# started at CLOCK (a FAKETIME value; Monday 21 December 2026, 10:00:00 and
# running on if not given), in the background ($pids); its output in
# $work/NAME.out. Needs $deroziri.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
start_deroziri() {
  [ -r "$faketime_lib" ] || fail "libfaketime missing (package faketime)"
  # ASan (sanitizer build) must not insist on coming first before libfaketime.
  env LD_PRELOAD="$faketime_lib" FAKETIME="${2:-@2026-12-21 10:00:00}" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}
