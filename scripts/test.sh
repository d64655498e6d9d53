#!/usr/bin/env bash
# The test command: installs what is needed, builds, and runs every test (each in its own process).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
# A test that fails once gets one more run (timing on a loaded machine); a fault fails both.
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300 --repeat until-pass:2
