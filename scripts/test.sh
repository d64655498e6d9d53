#!/usr/bin/env bash
# The test command: installs what is needed, builds, and runs every test (each in its own process).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
