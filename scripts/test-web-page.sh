#!/usr/bin/env bash
# The web page's end-to-end test in Debian's chromium (tests/web): builds the page and
# levelkit if needed, installs the pinned playwright-core from package-lock.json, and
# runs the test. Screenshots land in build/web/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build-web.sh
cmake --preset debug >/dev/null
cmake --build --preset debug --target levelkit
if ! node -e 'process.exit(require("playwright-core/package.json").version === require("./package.json").devDependencies["playwright-core"] ? 0 : 1)' 2>/dev/null; then
  npm ci --no-audit --no-fund
fi
node --test tests/web/
