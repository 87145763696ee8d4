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
