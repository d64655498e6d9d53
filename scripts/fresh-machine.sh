#!/usr/bin/env bash
# Tries the README's two commands as a new user would on a fresh machine: builds a minimal
# Debian 12 root (debootstrap, variant minbase), copies this checkout's files into it and runs
# scripts/demo.sh and scripts/test.sh there as root. Needs root and debootstrap; the root is
# made anew in the folder given (default /tmp/fresh-debian12) and removed afterwards unless
# KEEP_FRESH_ROOT is set. Prints the time and the disk space each part took.
set -euo pipefail
cd "$(dirname "$0")/.."

root=${1:-/tmp/fresh-debian12}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [[ $(id -u) != 0 ]]; then
    echo "fresh-machine.sh: run it as root (it builds a Debian root and enters it)" >&2
    exit 1
fi
command -v debootstrap >/dev/null || scripts/install-deps.sh ci

report() {
    echo "== $1: $((SECONDS - started)) s; the root takes $(du -sxh "$root" | cut -f1)"
}

remove_root() {
    [[ -n "${KEEP_FRESH_ROOT:-}" ]] || rm -rf --one-file-system "$root"
}

rm -rf --one-file-system "$root"
trap remove_root EXIT
started=$SECONDS
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"
report "A minimal Debian 12 root"

cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/root/checkout"
git ls-files -z | tar --null -T - -c | tar -x -C "$root/root/checkout"

# The README's commands, each in the root with its own /proc, /sys and /dev.
run_in_root() {
    started=$SECONDS
    unshare --mount --fork bash -euc '
        root=$1; shift
        mount -t proc proc "$root/proc"
        mount -t sysfs sys "$root/sys"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs tmpfs "$root/tmp"
        chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin \
            LANG=C.UTF-8 bash -c "cd /root/checkout && $*"' run "$root" "$1"
    report "$1"
}

run_in_root scripts/demo.sh
run_in_root scripts/test.sh
