# Shared by the end-to-end scripts: a work directory removed at exit, the
# program's directories inside it, an Xvfb of our own, polling with a limit.
# Source it after `set -euo pipefail`; it sets $work, $DISPLAY, $data_dir and
# $config_dir and exports HOME and the XDG directories.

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

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done
  exit 1
}

# Polls a condition every 0.05 s for at most $1 seconds.
wait_for() {
  local limit
  limit=$(awk -v s="$1" 'BEGIN { print int(s * 20) }')
  shift
  for ((i = 0; i < limit; i++)); do
    if "$@"; then return 0; fi
    sleep 0.05
  done
  return 1
}

# A child that has ended is a zombie until waited for: that counts as gone.
alive() { [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# Xvfb on the first free display; it writes the number it took.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

unset QT_QPA_PLATFORM
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export XDG_RUNTIME_DIR=$work/run
data_dir=$XDG_DATA_HOME/deroziri
config_dir=$XDG_CONFIG_HOME/deroziri
mkdir -m 0700 -p "$data_dir" "$config_dir" "$XDG_RUNTIME_DIR"

# The icon window of a running program, if it shows.
icon_window() { xdotool search --onlyvisible --name '^Deroziri$' 2>/dev/null | head -n1; }
icon_shows() { [ -n "$(icon_window)" ]; }

# start_deroziri NAME: the program under libfaketime at Monday 21 December
# 2026, 10:00:00 and running on, in the background ($pids); its output in
# $work/NAME.out. Needs $deroziri.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
start_deroziri() {
  [ -r "$faketime_lib" ] || fail "libfaketime missing (package faketime)"
  # ASan (sanitizer build) must not insist on coming first before libfaketime.
  env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-21 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}
