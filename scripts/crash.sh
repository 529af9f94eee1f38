#!/usr/bin/env bash
# Crash safety: builds the release preset and kills the headless runner with SIGKILL
# KILLS times (default 200) at random moments while it plays, skips and saves in one
# data folder, starting it again each time; after every kill the preference file must
# load, the stored level must neither go back nor skip one, the stored level name must
# be a catalogue name and the events file must keep every earlier line. Work files:
# build/crash/.
#   ./scripts/crash.sh           # the long run
#   ./scripts/crash.sh 5 [seed]  # CI's smoke size
set -euo pipefail
cd "$(dirname "$0")/.."
kills="${1:-200}"
seed="${2:-1}"
. scripts/lib/release-build.sh
release_build tessary_headless crash_safety
TESSARY_ASSETS="$PWD/assets" exec ./build/release/tests/crash_safety --runner ./build/release/tessary_headless \
  --work build/crash --kills "$kills" --seed "$seed"
