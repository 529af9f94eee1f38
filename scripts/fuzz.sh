#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and fuzzes the level decoder for the given
# number of seconds (default 60). Findings land in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/findings build/fuzz/corpus
cp -n fuzz/corpus/level_decode/* build/fuzz/corpus/ 2>/dev/null || true
exec ./build/fuzz/fuzz/fuzz_level_decode build/fuzz/corpus -artifact_prefix=build/fuzz/findings/ -dict=fuzz/level_decode.dict \
  -max_total_time="$seconds" -print_final_stats=1
