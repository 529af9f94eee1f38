#!/usr/bin/env bash
# Builds the web page only, for hosting on any static server: installs what is missing,
# builds the web preset's page and prints the folder (build/web/page). Serve that
# folder as it is; .wasm must go out as application/wasm.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web --target web_page
echo "build-web: the page is in $(pwd)/build/web/page"
