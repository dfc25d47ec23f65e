#!/usr/bin/env bash
# Set up, build and run every test. Pass "asan" to run them under the sanitizers; any further arguments go
# to the configure step (-DNAME=VALUE). GOBBLE_TEST_JOBS, when set, is how many tests run at once (the
# preset's 4 otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
shift || true
scripts/setup.sh
cmake --preset "$preset" "$@"
cmake --build --preset "$preset"
ctest --preset "$preset" ${GOBBLE_TEST_JOBS:+-j "$GOBBLE_TEST_JOBS"}
