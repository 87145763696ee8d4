#!/usr/bin/env bash
# End to end, as a screen reader reads it: the real program under its own
# Xvfb and a private D-Bus session with the accessibility bus, its clock at
# Monday 21 December 2026, 10:00. The entry dialog, opened from the icon as a
# user goes, is read through AT-SPI (a11y_tree.py): every field and spin
# named by the label before it or the group around it, radio buttons as
# radio buttons, number fields and spins as spin buttons with their values,
# drop-down lists with their items, group boxes as panels (AT-SPI's role for
# Qt's groupings).
# usage: a11y_e2e_test.sh <deroziri>
set -euo pipefail
if [ -z "${DEROZIRI_A11Y_SESSION:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session missing (package dbus-bin)"; exit 1; }
  exec env DEROZIRI_A11Y_SESSION=1 dbus-run-session -- "$0" "$@"
fi

deroziri=$1
here=$(dirname "$0")
source "$here/lib.sh"
start_desktop
settings
start_a11y_bus
start_deroziri main
wait_for 15 icon_shows || fail "no icon"
open_entry_dialog "$(icon_window)"

tree=$work/tree.out
read_tree() { /usr/bin/python3 "$here/a11y_tree.py" "$entry_title" >"$tree" 2>"$work/a11y_tree.err"; }
wait_for 15 read_tree || fail "the entry dialog is not in the accessibility tree"

# role<TAB>name, and role<TAB>name<TAB>value<TAB>checked.
named=$(cut -f1,2 "$tree")
stated=$(cut -f1,2,4,5 "$tree")
labelled=$(cut -f1,2,6 "$tree")
has_label() { grep -Fxq -- "$1" <<<"$labelled" || fail "no \"$1\" in the tree"; }
has() { grep -Fxq -- "$1" <<<"$named" || fail "no \"$1\" in the tree"; }
has_state() { grep -Fxq -- "$1" <<<"$stated" || fail "no \"$1\" in the tree"; }
count() { grep -c -- "^$1"$'\t' <<<"$named" || true; }

interval=$'Ausf\xc3\xbchungsabstand'  # as the template spells it
for line in $'text\tBeschreibung' $'text\tBefehlszeile' $'spin button\tStunde' \
  $'spin button\tMinute' $'spin button\tTag' $'spin button\tJahr' "spin button"$'\t'"$interval" \
  $'combo box\tMonat' $'combo box\tAusf\xc3\xbchrungszeitraum' \
  $'radio button\tNachricht' $'radio button\talle' $'radio button\tkeine' \
  $'check box\tMo' $'check box\tSo' $'check box\tals Symbol' \
  $'panel\terste Ausf\xc3\xbchung' $'panel\tAusf\xc3\xbchrungstage' $'panel\tAusf\xc3\xbchrungsart' \
  "panel"$'\t'"$interval" $'panel\tNachholen' $'push button\tDurchsuchen'; do
  has "$line"
done
# Values and states: 10:00 on the 21st, a program entry, catch up the last run.
has_state $'spin button\tStunde\t10\t'
has_state $'spin button\tTag\t21\t'
has_state $'radio button\tProgramm\t\tchecked'
has_state $'radio button\tletzte\t\tchecked'
has_state $'radio button\talle\t\t'
# The drop-down lists say their items; the fields are labelled by their labels.
has_state $'combo box\tMonat\tDezember\t'
has_state $'combo box\tAusf\xc3\xbchrungszeitraum\tTage\t'
has_label $'text\tBeschreibung\tBeschreibung :'
has_label $'spin button\tStunde\tStunde'

# Nothing that takes input is left without a name, nothing shows as a scroll bar.
[ "$(count text)" -eq 2 ] || fail "$(count text) text fields, not 2"
# Five number fields and their five spins.
[ "$(count 'spin button')" -eq 10 ] || fail "$(count 'spin button') spin buttons, not 10"
[ "$(count 'radio button')" -eq 5 ] || fail "$(count 'radio button') radio buttons, not 5"
[ "$(count 'check box')" -eq 8 ] || fail "$(count 'check box') check boxes, not 8"
[ "$(count 'combo box')" -eq 2 ] || fail "$(count 'combo box') combo boxes, not 2"
[ "$(count 'scroll bar')" -eq 0 ] || fail "a spin shows as a scroll bar"
unnamed=$(grep -E $'^(text|spin button|combo box|radio button|check box)\t\t' "$tree" || true)
[ -z "$unnamed" ] || fail "controls without a name: $unnamed"
echo PASS
