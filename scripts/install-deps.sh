#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the demo need; with "ci", also what
# the further checks of .ci/run need (clang with its sanitizers and libFuzzer, clang-format,
# debootstrap).
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev zlib1g-dev libusb-1.0-0-dev
    libcairo2-dev libpixman-1-dev libfreetype-dev libpng-dev fonts-dejavu-core fonts-dejavu-extra
    libharfbuzz-dev libfribidi-dev fonts-noto-cjk fonts-noto-core
    libsystemd-dev dbus-daemon
    qtbase5-dev
    llvm cpp
)
if [[ "${1:-}" == ci ]]; then
    packages+=(clang libclang-rt-14-dev clang-format debootstrap)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done

if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
