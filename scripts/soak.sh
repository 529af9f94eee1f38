#!/usr/bin/env bash
# Soak: builds the release preset and has the headless runner play LEVELS levels
# (default 5000) in one process, every SKIP_EVERY-th (default 10) skipped with a
# rewarded video, then checks the log, the levels, live objects and sequences, resident
# memory (after the last level within 5% of its value after a tenth of them) and the
# events file. Work files: build/soak/.
#   ./scripts/soak.sh            # the long run
#   ./scripts/soak.sh 500        # CI's smoke size
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-5000}"
skip_every="${2:-10}"
. scripts/lib/release-build.sh
release_build tessary_headless soak
TESSARY_ASSETS="$PWD/assets" exec ./build/release/tests/soak --runner ./build/release/tessary_headless \
  --work build/soak --levels "$levels" --skip-every "$skip_every"
