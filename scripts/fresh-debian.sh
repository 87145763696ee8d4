#!/usr/bin/env bash
# The README's two commands as a newcomer meets them: in a fresh minimal
# Debian 12 (debootstrap --variant=minbase, nothing else installed, no LANG),
# as root, on a clean clone of the current commit. Not part of CI: it needs
# root, the network and half an hour.
#
#   scripts/run.sh   runs in the background; it must install what it needs,
#                    build, and show the icon on a display of Xvfb's started
#                    here on the host (the root has no X server of its own
#                    before run.sh installs one); then the program is ended.
#   scripts/test.sh  must end with status 0.
#
# usage: scripts/fresh-debian.sh [ROOT]   (default build/fresh; replaced)
# Environment: DEBIAN_MIRROR (http://deb.debian.org/debian), JOBS (4),
# FRESH_DISPLAY (:251, the host's Xvfb display for run.sh).
# Needs on the host: debootstrap, git, unshare, Xvfb, xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."

root=$(realpath -m "${1:-build/fresh}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${JOBS:-4}
display=${FRESH_DISPLAY:-:251}
checkout=/root/deroziri

[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh: needs root (debootstrap, chroot, mount)" >&2; exit 1; }
for tool in debootstrap git unshare Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "fresh-debian.sh: $tool missing on this machine" >&2; exit 1; }
done
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "fresh-debian.sh: uncommitted changes are not part of the clone"

log() { printf '== %s  %s\n' "$(date -u +%H:%M:%S)" "$*"; }

# Mount points under the root, in mounting order; unmounted backwards at exit.
mounts=()
xvfb_pid=""
run_pid=""
cleanup() {
  [ -n "$run_pid" ] && kill -TERM "$run_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" || true
  done
}
trap cleanup EXIT

# Still mounted from an interrupted run: never delete through a mount (a bound
# /dev would take the host's device nodes with it).
mounted_below() { awk -v r="$root/" 'index($2, r) == 1 { print $2 }' /proc/self/mounts; }
if [ -n "$(mounted_below)" ]; then
  echo "fresh-debian.sh: still mounted below $root:" >&2
  mounted_below >&2
  exit 1
fi
rm -rf --one-file-system "$root"
mkdir -p "$root"

log "debootstrap --variant=minbase bookworm $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
  { tail -20 "$root.debootstrap.log"; exit 1; }
cp /etc/resolv.conf "$root/etc/resolv.conf"

log "clean clone of $(git rev-parse --short HEAD) into $checkout"
git clone --quiet --no-local --no-hardlinks "$PWD" "$root$checkout"
git -C "$root$checkout" checkout --quiet --detach "$(git rev-parse HEAD)"

bind() {
  mount "$@"
  mounts+=("${!#}")
}
bind -t proc proc "$root/proc"
bind -t sysfs sysfs "$root/sys"
bind --bind /dev "$root/dev"
bind --bind /dev/pts "$root/dev/pts"
bind -t tmpfs -o mode=1777 shm "$root/dev/shm"

# As root on a fresh machine: no LANG, no LC_*, a plain PATH; in a network
# namespace of its own while own_net says so.
own_net=()
in_root() {
  "${own_net[@]}" chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb JOBS="$jobs" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
in_root /usr/bin/locale 2>&1 | head -1

log "Xvfb $display on the host for scripts/run.sh"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

log "scripts/run.sh (in the background, DISPLAY=$display)"
# Not through in_root: a backgrounded function would be a subshell, and
# $run_pid must be the program that run.sh becomes.
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb JOBS="$jobs" DISPLAY="$display" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/sh -c "cd $checkout && exec scripts/run.sh" &
run_pid=$!
# apt and a build first: up to 40 minutes until the icon shows. At a first
# start the about box greets the user first, and the icon shows once its OK
# is pressed, as a user does.
x() { DISPLAY=$display xdotool "$@" 2>/dev/null; }
icon=""
for _ in $(seq 2400); do
  icon=$(x search --onlyvisible --name '^Deroziri$' | head -n1) || true
  [ -n "$icon" ] && break
  kill -0 "$run_pid" 2>/dev/null || break
  about=$(x search --onlyvisible --class deroziri | head -n1) || true
  if [ -n "$about" ]; then
    log "scripts/run.sh: a window of deroziri shows: $(x getwindowname "$about"); OK"
    DISPLAY=$display import -window root "$root.about.png" 2>/dev/null || true
    x windowfocus --sync "$about" key Return || true
  fi
  sleep 1
done
if [ -z "$icon" ]; then
  status=0
  wait "$run_pid" || status=$?
  run_pid=""
  log "FAIL: scripts/run.sh showed no icon (ended with status $status)"
  exit 1
fi
log "scripts/run.sh: the icon shows (window $icon, $(x getwindowgeometry "$icon" | tr -s ' \n' ' '))"
DISPLAY=$display import -window root "$root.run.png" 2>/dev/null || true
kill -TERM "$run_pid"
status=0
wait "$run_pid" || status=$?
run_pid=""
log "scripts/run.sh: the program ended on SIGTERM with status $status"
[ "$status" -eq 0 ] || exit 1
kill -TERM "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# In a network namespace of its own: the root shares the host's abstract
# socket names, so an Xvfb of a test there could take a display number whose
# socket belongs to an X server of the host, and the program under test would
# reach that server. run.sh installed every package, so no apt is needed.
log "scripts/test.sh"
status=0
own_net=(unshare --net --)
in_root /bin/sh -c "cd $checkout && exec scripts/test.sh" || status=$?
if [ "$status" -ne 0 ]; then
  log "FAIL: scripts/test.sh ended with status $status"
  exit 1
fi
log "PASS: both commands on a fresh Debian 12"
