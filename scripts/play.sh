#!/usr/bin/env bash
# Installs what is missing, builds and starts the game:
#   - with a display (DISPLAY or WAYLAND_DISPLAY): the desktop window;
#   - without one: the web page, served on 127.0.0.1 with its address printed; open it
#     in a browser (Ctrl+C stops the server; --port N picks the port);
#   - --headless [options]: the headless runner, which plays the shipped levels by
#     itself and prints what happens.
# Other arguments go to whichever starts (see README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
if [ "${1:-}" = "--headless" ]; then
  shift
  cmake --preset release >/dev/null
  cmake --build --preset release --target tessary_headless
  exec ./build/release/tessary_headless "$@"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target tessary_desktop
  exec ./build/release/tessary_desktop "$@"
fi
echo "play: no display (DISPLAY and WAYLAND_DISPLAY are unset): serving the web page instead"
./scripts/build-web.sh
exec node apps/web/serve.mjs build/web/page "$@"
