# What every end-to-end road shares. Source it after `set -euo pipefail`:
# a fresh work directory $work, removed at exit with every program in $pids
# and the Xvfb still running; the predicates the roads wait for; the
# program's files and how to start and end it. Call start_desktop before the
# program starts. Output files named $work/*.out are shown when a check fails.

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
gone() { ! alive "$1"; }

# needs TOOL...: fails naming the first tool that is not installed.
needs() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool missing (scripts/deps.sh)"
  done
}

# The program's directories and files under $work.
data_dir=$work/data/deroziri
config_dir=$work/config/deroziri
data=$data_dir/deroziri.DAT
log=$data_dir/deroziri.LOG
ini=$config_dir/deroziri.INI

# start_desktop [WIDTHxHEIGHT]: Xvfb (640x480 if not given) on the first free
# display (it writes the number it took), and fresh home, data and settings
# directories in $work. Sets xvfb_pid.
start_desktop() {
  rm -f "$work/display"  # a second screen's number is not the first's
  Xvfb -displayfd 3 -screen 0 "${1:-640x480}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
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

# A session bus of its own under $work, exported: it starts no service on
# demand, so nobody else's notification server or panel answers on it.
start_private_bus() {
  mkdir -p "$work/services"
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork --nopidfile --print-address=3 \
    3>"$work/bus.address" >"$work/bus.out" 2>&1 &
  pids+=($!)
  wait_for 10 test -s "$work/bus.address" || fail "no session bus"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

# For a road run inside its own session bus (dbus-run-session): the
# accessibility bus, which the session bus starts, belongs to this road's
# display and run directory, not to those the road was started from; Qt
# joins it only when it is there as the program starts. Needs pyatspi to
# read it.
start_a11y_bus() {
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi missing (package python3-pyatspi)"
  dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME >"$work/activation.out" 2>&1 ||
    fail "the session bus takes no environment"
  dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
    >"$work/a11ybus.out" 2>&1 || fail "no accessibility bus (package at-spi2-core)"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# settings LINE...: a settings file of "[Allgemeines]" and these lines, with
# the program's line ends. Any settings file keeps the about box away.
settings() {
  { printf '[Allgemeines]\r\n'; [ $# -eq 0 ] || printf '%s\r\n' "$@"; } >"$ini"
}
# ini_key KEY: the value of KEY in the settings file, whatever its section.
ini_key() { tr -d '\r' <"$ini" | sed -n "s/^$1=//p"; }

# The icon window of a running program, if it shows.
icon_window() { xdotool search --onlyvisible --name '^Deroziri$' 2>/dev/null | head -n1; }
icon_shows() { [ -n "$(icon_window)" ]; }
# The first visible window whose name matches $1 (a regular expression; the
# titles' umlauts as ".", so any locale finds them).
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
# For wait_for, which must ask again each time: whether such a window shows.
window_shown() { [ -n "$(window_named "$1")" ]; }
window_gone() { [ -z "$(window_named "$1")" ]; }
list_title='^Deroziri - Ausf.*hrungsliste$'
entry_title='^Deroziri - neuen Eintrag hinzuf.*gen$'
list_shown() { [ -n "$(window_named "$list_title")" ]; }
list_gone() { ! list_shown; }
entry_shown() { [ -n "$(window_named "$entry_title")" ]; }
entry_gone() { ! entry_shown; }

# x y width height of a window, as the X server has it.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^  Width/ {w=$2} /^  Height/ {h=$2} END {print x, y, w, h}'
}
# The window manager's frame: the ancestor that is a child of the root (the
# window itself when it has no frame).
frame_of() {
  local w=$1 parent root
  root=$(xwininfo -root | awk '/Window id/ {print $4}')
  while :; do
    parent=$(xwininfo -tree -id "$w" | awk '/Parent window id/ {print $4}')
    [ -z "$parent" ] || [ "$parent" = "$root" ] && break
    w=$parent
  done
  echo "$w"
}

# Whether the window manager's frame of a window lies wholly on the screen.
whole_on_screen() {
  local x y w h sw sh
  read -r x y w h < <(geometry "$(frame_of "$1")")
  read -r sw sh < <(xwininfo -root | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w, h}')
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ]
}

# Whether a window is mapped and shows (not iconified, not on another desktop).
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
# start_clock COMMAND...: the program in $app_pid (and $pids), its icon in
# $icon at $ix $iy, $iw x $ih, once the window manager's frame settled.
start_clock() {
  "$@" >"$work/app.out" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  wait_for 10 icon_shows || fail "no icon ($*)"
  icon=$(icon_window)
  sleep 0.7  # the window manager's frame settles
  read -r ix iy iw ih < <(geometry "$icon")
}

# start_wm twm|openbox [TWMRC]: the window manager in the background, in
# $wm_pid and $pids; twm reads TWMRC (its system defaults if not given).
start_wm() {
  case $1 in
    twm) twm -f "${2:-/etc/X11/twm/system.twmrc}" >"$work/wm.log" 2>&1 & ;;
    openbox) openbox >"$work/wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  pids+=("$wm_pid")
  sleep 0.7
  alive "$wm_pid" || fail "$1 did not start"
}
stop_wm() {
  kill -TERM "$wm_pid"
  wait "$wm_pid" 2>/dev/null || true
  pids=()
}

# open_entry_dialog ICON: as a user goes, a double click on the icon opens the
# execution list, space on "Hinzufügen" (the first control that takes the
# focus) the entry dialog for a new entry. Sets $list and $dialog.
open_entry_dialog() {
  xdotool mousemove --window "$1" 18 18 click --repeat 2 --delay 80 1
  wait_for 10 list_shown || fail "the double click opened no execution list"
  list=$(window_named "$list_title")
  xdotool windowfocus --sync "$list" key space
  wait_for 10 entry_shown || fail "no entry dialog"
  dialog=$(window_named "$entry_title")
}
# close_list: from "Hinzufügen", where the focus is back after the entry
# dialog, past "Ändern" and "Löschen" to "Weiter", which closes the list.
close_list() {
  xdotool windowfocus --sync "$list" key Tab Tab Tab Return
  wait_for 10 list_gone || fail "the execution list did not close"
}

# fake_clock CLOCK: sets $faked to the env command that runs a program under
# libfaketime, its clock at CLOCK (a FAKETIME value): "${faked[@]}" PROGRAM.
# A command, not a function, so that $! of a program started in the
# background is the program's own.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
fake_clock() {
  [ -r "$faketime_lib" ] || fail "libfaketime missing (package faketime)"
  # ASan (sanitizer build) must not insist on coming first before libfaketime.
  faked=(env LD_PRELOAD="$faketime_lib" FAKETIME="$1"
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
}

# start_deroziri NAME [CLOCK]: the program under libfaketime, its clock
# started at CLOCK (Monday 21 December 2026, 10:00:00 and running on if not
# given), in the background ($pids); its output in $work/NAME.out. Needs
# $deroziri.
start_deroziri() {
  fake_clock "${2:-@2026-12-21 10:00:00}"
  "${faked[@]}" FAKETIME_DONT_FAKE_MONOTONIC=1 "$deroziri" >"$work/$1.out" 2>&1 &
  pids+=($!)
}

# end_deroziri PID [WHAT]: SIGTERM ends the program at PID cleanly, status 0.
end_deroziri() {
  kill -TERM "$1"
  wait_for 10 gone "$1" || fail "${2:+$2: }SIGTERM did not end the program"
  local status=0
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "${2:+$2: }the program ended with status $status"
}

# check_mark WORD SECONDS: the command of an entry left WORD in $mark.
check_mark() {
  wait_for "$2" test -s "$mark" || fail "the command left no mark"
  [ "$(cat "$mark")" = "$1" ] || fail "mark holds '$(cat "$mark")'"
}
# check_log_of_ten COMMAND: the log holds its header and the one run of
# COMMAND on Monday 21 December 2026 at 10:00, byte for byte.
check_log_of_ten() {
  expected_log=$(printf 'Deroziri Protokolldatei\r\n\r\n  Mo 21.12.2026 10:00:00 P %s\r\n' "$1" | od -c)
  log_complete() { [ "$(od -c <"$log")" = "$expected_log" ]; }
  wait_for 5 log_complete || fail "log is: $(od -c <"$log")"
}
# check_saved_after_ten: the data file's one daily entry after its run at
# 10:00 (e2e_entries dump), the next run a day later.
check_saved_after_ten() {
  expected_data=$'NextRun 22.12.2026 10:00:00\nLastRun 21.12.2026 10:00:00'
  data_saved() { [ "$("$entries" dump "$data")" = "$expected_data" ]; }
  wait_for 5 data_saved || fail "data file holds: $("$entries" dump "$data")"
}
# check_written_for_ten DESCRIPTION COMMAND: the data file holds one new
# entry first due today at 10:00, as e2e_entries show prints it.
check_written_for_ten() {
  expected=$(printf '%s\n' "Description $1" "Command $2" \
    "FirstRun 21.12.2026 10:00:00" "NextRun 21.12.2026 10:00:00" "LastRun 00.00.0000 00:00:00")
  written() { [ -e "$data" ] && [ "$("$entries" show "$data")" = "$expected" ]; }
  wait_for 5 written || fail "data file after Weiter: $("$entries" show "$data" 2>&1)"
}

# open_settings: as a user goes, a click on the icon $icon (its menu opens
# once the click is clearly no double click), then "Einstellung" ›
# "Allgemeines". Sets $dialog, $width and $height for click_at X Y, which
# clicks at a place given in the dialog's units; closed: the dialog is gone.
# "Einstellung" is the third item after "Verschieben" and "Schließen"; its
# first item "Allgemeines" opens the settings dialog.
# The menu and its popups are windows of the program beside the icon.
windows_at_least() { [ "$(xdotool search --onlyvisible --class deroziri 2>/dev/null | wc -l)" -ge "$1" ]; }
open_settings() {
  xdotool mousemove --window "$icon" 18 18 click 1
  wait_for 10 windows_at_least 2 || fail "the menu did not open"
  xdotool key Down Down Down Right
  wait_for 10 windows_at_least 3 || fail "\"Einstellung\" did not open"
  xdotool key Return
  find_dialog() { dialog=$(xdotool search --onlyvisible --name '^Deroziri - Einstellung$' 2>/dev/null | head -n1); [ -n "$dialog" ]; }
  wait_for 10 find_dialog || fail "the settings dialog did not open"
  # The dialog is 278 x 140 dialog units, the units of click_at.
  read -r width height < <(xdotool getwindowgeometry "$dialog" | awk '/Geometry/ { split($2, s, "x"); print s[1], s[2] }')
}
click_at() {
  xdotool mousemove --window "$dialog" $(($1 * width / 278)) $(($2 * height / 140)) click 1
  sleep 0.2
}
closed() { ! xdotool search --onlyvisible --name '^Deroziri - Einstellung$' >/dev/null 2>&1; }
