#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks side by side in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/release-build.sh
release_build tessary_bench
exec ./build/release/bench/tessary_bench "$@"
