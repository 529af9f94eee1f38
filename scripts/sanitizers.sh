#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang-14,
# float-cast-overflow included), then the tests whose code runs on real threads (the
# ads network, HTTP fetches and their hand-over to the frame thread, the event log,
# the preference store and the log) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs="$(nproc)"

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -j "$jobs"

threaded=(test_platform test_ads test_remote_config test_analytics)
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target "${threaded[@]}"
for t in "${threaded[@]}"; do
  echo "sanitizers.sh: $t under ThreadSanitizer"
  TSAN_OPTIONS="halt_on_error=1" "./build/tsan/tests/$t" --gtest_brief=1
done
