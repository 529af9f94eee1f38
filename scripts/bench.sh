#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks side by side in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessary_bench
exec ./build/release/bench/tessary_bench "$@"
