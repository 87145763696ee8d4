#!/usr/bin/env bash
# What Orca says of the program, by hand (Orca is not among the packages the
# tests need, so ctest does not run this): the real program under its own
# Xvfb with openbox and a private D-Bus session, Orca with its speech sent to
# speech-dispatcher's dummy module, the keys given one after the other with a
# pause for Orca to speak, then every line Orca spoke, from its debug log.
#   usage: orca_listen.sh <deroziri> KEY...
#   KEY: an xdotool key ("ctrl+alt+u", "Tab", "shift+F10") or "type:TEXT".
# Example: orca_listen.sh build/deroziri ctrl+alt+u Return space Return
set -euo pipefail
if [ -z "${DEROZIRI_A11Y_SESSION:-}" ]; then
  exec env DEROZIRI_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

deroziri=$1
shift
here=$(dirname "$0")
source "$here/lib.sh"
needs orca speech-dispatcher openbox
start_desktop
settings
start_a11y_bus
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
printf '%s\n' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' \
  >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
start_wm openbox
start_deroziri main
wait_for 15 icon_shows || fail "no icon"
spoken=$work/orca.log
LANGUAGE=de orca -u "$work/orca" --debug-file="$spoken" >"$work/orca.out" 2>&1 &
pids+=($!)
speaks() { grep -q "SPEECH OUTPUT" "$spoken" 2>/dev/null; }
wait_for 30 speaks || fail "Orca says nothing"
sleep 2  # Orca's greeting
for key in "$@"; do
  case $key in
    type:*) xdotool type "${key#type:}" ;;
    *) xdotool key --clearmodifiers "$key" ;;
  esac
  sleep 1.5  # what Orca says takes its time; there is nothing to wait for
done
grep -a "SPEECH OUTPUT" "$spoken" | sed "s/^[0-9:.]* - SPEECH OUTPUT: //; s/{'established': False}//"
