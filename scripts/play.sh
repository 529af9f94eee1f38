#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game: the desktop
# window when there is a display (DISPLAY or WAYLAND_DISPLAY), else the headless runner,
# which plays the shipped levels by itself and prints what happens. Arguments go to
# whichever starts (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset release >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --build --preset release --target tessary_desktop
  exec ./build/release/tessary_desktop "$@"
fi
echo "play: no display (DISPLAY and WAYLAND_DISPLAY are unset): running the headless runner instead"
cmake --build --preset release --target tessary_headless
exec ./build/release/tessary_headless "$@"
