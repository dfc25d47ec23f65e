#!/usr/bin/env bash
# Set up, build and run every test. Pass "asan" to run them under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/setup.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"
