# Shared by the end-to-end tests (sourced): a work directory, its own Xvfb on
# the first free display, fresh home, data and settings directories, and
# clean-up of everything started. The sourcing script sets `set -euo pipefail`.
#   e2e_begin [screen]     screen as WxHxD, default 640x480x24
#   start_deroziri NAME    the program under libfaketime at Monday 21 December
#                          2026 10:00:00, running on; output in $work/NAME.out
#   wait_for SECONDS CMD…  polls CMD every 0.1 s
#   fail MESSAGE           prints every output file and exits 1

faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
work=""
xvfb_pid=""
pids=()

e2e_cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.out; do [ -f "$f" ] && { echo "== $f"; cat "$f"; }; done
  exit 1
}

wait_for() {
  local limit=$(($1 * 10))
  shift
  for ((i = 0; i < limit; i++)); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# A child that has ended is a zombie until waited for: that counts as gone.
alive() { [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

e2e_begin() {
  [ -r "$faketime_lib" ] || { echo "libfaketime missing (package faketime)"; exit 1; }
  work=$(mktemp -d /tmp/deroziri-e2e.XXXXXX)
  trap e2e_cleanup EXIT
  # Xvfb on the first free display; it writes the number it took.
  Xvfb -displayfd 3 -screen 0 "${1:-640x480x24}" -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM
  export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  # ASan (sanitizer build) must not insist on coming first before libfaketime.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
  mkdir -m 0700 -p "$work/data/deroziri" "$work/config/deroziri" "$work/run"
}

start_deroziri() {
  env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-12-21 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}
