# Shared by the end-to-end scripts (sourced): a work directory removed at
# exit, the failure report, polling, an own Xvfb and fresh home directories.
# After sourcing: $work, $faketime_lib, DISPLAY, HOME and the XDG directories
# set; start <name> [FAKETIME value] runs $deroziri in the background.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -r "$faketime_lib" ] || { echo "libfaketime missing (package faketime)"; exit 1; }

work=$(mktemp -d /tmp/deroziri-e2e.XXXXXX)
xvfb_pid=""
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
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

# Polls a condition every 0.1 s for at most $1 seconds.
wait_for() {
  local limit=$(($1 * 10))
  shift
  for ((i = 0; i < limit; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Xvfb on the first free display; it writes the number it took.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
# ASan (sanitizer build) must not insist on coming first before libfaketime.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
mkdir -m 0700 -p "$work/data/deroziri" "$work/config/deroziri" "$work/run"

data=$work/data/deroziri/deroziri.DAT
log=$work/data/deroziri/deroziri.LOG
# A settings file with the log on (its presence also keeps the about box away).
printf '[Allgemeines]\r\nProtokoll=Ja\r\n' >"$work/config/deroziri/deroziri.INI"

# A child that has ended is a zombie until waited for: that counts as gone.
alive() { [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

start() {
  env LD_PRELOAD="$faketime_lib" FAKETIME="${2:-@2026-12-21 10:00:00}" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}

# The first visible window whose name matches $1 (a regular expression).
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
