#!/usr/bin/env bash
# A contact sheet of the game as players see it: builds what is missing (the desktop
# window and levelkit of the debug preset, the web page), then plays the chosen levels
# in both front ends and writes the shots and build/contact-sheet/contact-sheet.png.
#   scripts/contact-sheet.sh [--levels A,B] [--sizes 540x960,390x844@3,...] [--front web,desktop] [--out DIR]
# Defaults: level_easy_7 at 540x960, 390x844@3, 844x390@3, 768x1024@2 and 1280x720, both
# front ends. Needs Xvfb and xdotool for the desktop (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target tessary_desktop levelkit
./scripts/build-web.sh >/dev/null
if ! node -e 'require("playwright-core")' 2>/dev/null; then npm ci --no-audit --no-fund; fi
node scripts/contact-sheet.mjs "$@"
