#!/usr/bin/env bash
# The main job: installs what is needed, builds, and runs the demo. Arguments go to the demo
# (a driver name, default "Corvanta Baltrem (V2)").
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
export PLATFORM_ROOT="$PWD/build/demo-root"
build/bin/demo --out "$PWD/out" "$@"
build/bin/sample_dialog --out "$PWD/out"
