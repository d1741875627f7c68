#!/usr/bin/env bash
# `make fresh-check`: the README's set-up on a fresh Debian 12, as a new
# contributor meets it. Builds a Debian 12 (bookworm) system with debootstrap
# from the Debian mirror this machine's apt uses, adds only git and make,
# clones this repository's HEAD into it (committed work only) and runs there,
# as root, the README's two commands:
#   make run   under a private Xvfb, until the game's screen dump shows the
#              main menu (then the game is ended);
#   make test  whole.
# Needs root (debootstrap, chroot, mounts) and debootstrap
# (tools/install-deps.sh --fresh-check). Takes 30-60 minutes.
#
#   FRESH_DIR   the scratch folder (default /var/tmp/voskara-fresh-check); the
#               system is built in FRESH_DIR/root, the logs are kept in
#               FRESH_DIR/logs. A leftover system of an earlier run is removed
#               first.
#   JOBS        build and test jobs inside (default: the number of cores)
#   KEEP=1      keep the system after the check (it is removed otherwise)
#   MENU_TIMEOUT seconds `make run` may take to build and reach the main menu
#               (default 3600)
#
# It ends only the processes it started, and it never removes a folder
# through a mount: every mount it made is unmounted first, and the system is
# removed only when findmnt shows nothing mounted under it (and then with
# rm --one-file-system).
set -euo pipefail

src=$(cd "$(dirname "$0")/.." && pwd)
fresh=${FRESH_DIR:-/var/tmp/voskara-fresh-check}
root=$fresh/root
logs=$fresh/logs
jobs=${JOBS:-$(nproc)}
menu_timeout=${MENU_TIMEOUT:-3600}
suite=bookworm

say() { echo "fresh-check: $*"; }
die() { say "FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run as root (debootstrap, chroot and mounts need it)"
command -v debootstrap >/dev/null || die "no debootstrap (bash tools/install-deps.sh --fresh-check)"
command -v findmnt >/dev/null || die "no findmnt (util-linux)"

# The Debian mirror apt uses here: the first URI of a Debian source for the
# suite, in the deb822 files or the one-line lists.
mirror=${MIRROR:-}
if [ -z "$mirror" ]; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    mirror=$(awk -v suite="$suite" '
      /^[ \t]*$/ { if (uri != "" && ok) { print uri; exit } uri = ""; ok = 0; next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) ok = 1 }
      END { if (uri != "" && ok) print uri }' "$f" | head -n 1)
    [ -n "$mirror" ] && break
  done
fi
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v suite="$suite" '$1 == "deb" { u = ($2 ~ /^\[/) ? $3 : $2; s = ($2 ~ /^\[/) ? $4 : $3; if (s == suite) { print u; exit } }')
fi
[ -n "$mirror" ] || die "no Debian mirror for $suite found in apt's sources (set MIRROR=)"

# Mounts made inside the system, in the order made; unmounted in reverse.
mounts=()
started=()
mounted_under_root() { findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r) == 1'; }

unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  mounts=()
}

remove_system() {
  [ -e "$root" ] || return 0
  if [ -n "$(mounted_under_root)" ]; then
    say "still mounted under $root, not removed:" >&2
    mounted_under_root >&2
    return 1
  fi
  rm -rf --one-file-system "$root"
}

finish() {
  local code=$?
  local pid
  for pid in "${started[@]}"; do
    # A process group of our own (setsid): the game, its make and Xvfb.
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
  for pid in "${started[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  unmount_all
  if [ "${KEEP:-0}" = 1 ]; then
    say "the system stays in $root"
  else
    remove_system || code=1
  fi
  say "logs in $logs"
  exit "$code"
}

# A leftover of an earlier run: its mounts (only those under the system) go
# first, then the folder.
if [ -e "$root" ]; then
  while read -r m; do mounts+=("$m"); done < <(mounted_under_root | sort)
  unmount_all
  remove_system || die "a leftover system in $root cannot be removed safely"
fi
mkdir -p "$logs"
rm -f "$logs"/*.log
trap finish EXIT
trap 'exit 130' INT TERM

head=$(git -C "$src" rev-parse HEAD)
say "Debian 12 from $mirror into $root; HEAD $head; $jobs jobs"
start=$(date +%s)
elapsed() { echo "$(( ($(date +%s) - start) / 60 )) min"; }

debootstrap --include=git,make "$suite" "$root" "$mirror" >"$logs/debootstrap.log" 2>&1 ||
  die "debootstrap failed (see $logs/debootstrap.log)"
# The same package sources as a fresh installation: the suite, its updates
# and the security archive.
security=${mirror%/debian}-security
[ "$security" = "$mirror-security" ] && security=http://security.debian.org/debian-security
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
say "system made ($(elapsed))"

mount_in() {  # <what> <where under root> [mount options...]
  local what=$1 where=$root$2
  shift 2
  mkdir -p "$where"
  mount "$@" "$what" "$where"
  mounts+=("$where")
}
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs -o ro
mount_in /dev /dev --bind
mount_in devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
mount_in tmpfs /dev/shm -t tmpfs
mount_in tmpfs /tmp -t tmpfs

git clone -q --no-checkout "$src" "$root/root/voskara"
git -C "$root/root/voskara" checkout -q "$head"

# Runs a command in the system as root in a login-like environment.
in_system() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# make run: it installs what it needs, builds the release build and starts
# the game; an X server of its own (not part of the README's set-up) lets it
# show the window. The screen dump says when the main menu is up.
in_system apt-get install -y -qq --no-install-recommends xvfb >"$logs/xvfb-install.log" 2>&1 ||
  die "cannot install Xvfb in the system (see $logs/xvfb-install.log)"
exec {fd}< <(setsid chroot "$root" /usr/bin/Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>"$logs/xvfb.log")
xvfb_pid=$!
started+=("$xvfb_pid")
display=""
read -r -t 30 -u "$fd" display || die "Xvfb did not start (see $logs/xvfb.log)"
say "Xvfb on :$display"
dump=/tmp/ui-dump.txt
setsid chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb DISPLAY=":$display" VSK_UI_DUMP="$dump" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  make -C /root/voskara run JOBS="$jobs" >"$logs/make-run.log" 2>&1 &
run_pid=$!
started+=("$run_pid")
deadline=$(( $(date +%s) + menu_timeout ))
until grep -qP '^menu\tcMainMenu$' "$root$dump" 2>/dev/null; do
  kill -0 "$run_pid" 2>/dev/null || die "make run ended before the main menu (see $logs/make-run.log)"
  [ "$(date +%s)" -lt "$deadline" ] || die "no main menu after ${menu_timeout}s (see $logs/make-run.log)"
  sleep 2
done
say "make run: the main menu is up ($(elapsed))"
cp "$root$dump" "$logs/main-menu-dump.txt"
kill -TERM -- "-$run_pid" 2>/dev/null || true
wait "$run_pid" 2>/dev/null || true
kill -TERM -- "-$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
exec {fd}<&-
started=()

# make test, whole; Xvfb stays installed but no display is named, as on a
# fresh machine (the e2e label reports as skipped without its X tools).
# In a session of its own, waited for with `wait`, so that a signal to this
# script ends it at once (see finish).
setsid chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  make -C /root/voskara test JOBS="$jobs" >"$logs/make-test.log" 2>&1 &
test_pid=$!
started+=("$test_pid")
if wait "$test_pid"; then
  say "make test passed ($(elapsed)): $(grep -E 'tests passed' "$logs/make-test.log" | tail -n 1)"
else
  grep -E 'tests passed|\(Failed\)|\(Timeout\)|\*\*\*' "$logs/make-test.log" | tail -n 30 >&2 || true
  die "make test failed ($(elapsed); see $logs/make-test.log)"
fi
say "passed: the main menu reached and every test passed ($(elapsed))"
