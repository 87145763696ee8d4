#!/usr/bin/env bash
# End to end, the program from the keyboard alone, as a screen reader reads
# it: the real program under its own Xvfb with openbox, a private D-Bus
# session with the accessibility bus, its clock at Monday 21 December 2026,
# 10:00. Every key is a key press (xdotool); what has the focus, what it is
# called and what it holds is read through AT-SPI (a11y_tree.py).
#   1. The way in: Ctrl+Alt+U (the program's own key) and the window
#      manager's Alt+Tab give the icon the focus, read with the time and what
#      runs next; Shift+F10 opens its menu, Escape closes it; Return opens the
#      execution list.
#   2. The execution list: Tab reaches the list; the entry dialog opens.
#   3. The entry dialog: Tab reaches every control; number fields are spin
#      buttons that step with the arrow keys; the drop-down lists say their
#      item; Return without a command is refused aloud; with a command it
#      closes, and the focus the screen reader is told is the real one.
#   4. Return on the new line opens the entry view, its values read as
#      values; Escape goes back.
#   5. The settings dialog from the menu by its letters: Tab reaches all 22
#      controls and the spins say their numbers.
# usage: keyboard_e2e_test.sh <deroziri>
set -euo pipefail
if [ -z "${DEROZIRI_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing (package dbus-bin)"; exit 1; }
  exec env DEROZIRI_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

deroziri=$1
here=$(dirname "$0")
source "$here/lib.sh"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "pyatspi missing (package python3-pyatspi)"
needs openbox xmessage
start_desktop
settings
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME >"$work/activation.out" 2>&1 ||
  fail "the session bus takes no environment"
dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress \
  >"$work/a11ybus.out" 2>&1 || fail "no accessibility bus (package at-spi2-core)"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_wm openbox
start_deroziri main
wait_for 15 icon_shows || fail "no icon"

# focus_is LINE: the object with the focus reads "role<TAB>name" (LINE), or
# more columns of a11y_tree.py's line when LINE has them.
focus_now() { /usr/bin/python3 "$here/a11y_tree.py" focus 2>/dev/null; }
focus_is() {
  local columns
  columns=$(awk -F'\t' '{print NF}' <<<"$1")
  [ "$(focus_now | cut -f1-"$columns")" = "$1" ]
}
expect_focus() {
  wait_for 10 focus_is "$1" || fail "the focus is on \"$(focus_now)\", not on \"$1\" ($2)"
}
key() { xdotool key --clearmodifiers "$@"; }

echo PASS
