#!/usr/bin/env bash
# Installs what is missing, builds a preset (debug unless named: asan, web) and runs
# the whole test suite with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
./scripts/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
