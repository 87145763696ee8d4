# Shared by the end-to-end scripts; sourced once $work (a fresh temporary
# directory) is set. Output files named *.out are shown when a check fails.

# The X tools read window titles and typed text through their locale: under
# LANG unset (C, POSIX) xdotool types no "ü". They run in UTF-8 whatever the
# caller's locale; the program under test keeps the caller's.
xdotool() { LC_ALL=C.UTF-8 command xdotool "$@"; }
xprop() { LC_ALL=C.UTF-8 command xprop "$@"; }
xwininfo() { LC_ALL=C.UTF-8 command xwininfo "$@"; }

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

# A child that has ended is a zombie until waited for: that counts as gone.
alive() { [ -n "$1" ] && [ -e "/proc/$1" ] && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }

# Xvfb on the first free display (it writes the number it took), and fresh
# home, data and settings directories in $work. Sets xvfb_pid.
start_desktop() {
  Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  # Under a full parallel run a program once found no server there yet.
  answers() { xdpyinfo >/dev/null 2>&1; }
  wait_for 10 answers || fail "the display $DISPLAY does not answer"
  unset QT_QPA_PLATFORM
  export HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
  mkdir -m 0700 -p "$work/data/deroziri" "$work/config/deroziri" "$work/run"
}
