#!/usr/bin/env bash
# Keeps the layers apart, by what each source file includes:
#   - game code includes no operating system, SDL, GL or Emscripten header, no
#     backend header, and reads no environment variable itself;
#   - the engine core (platform/ outside platform/backends/) does the same;
#   - nothing in platform/ includes game code.
# Usage: check_layering.sh [ROOT]     checks the tree at ROOT (default: this repository)
#        check_layering.sh --self-test checks that the fixture's faults are all found
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

game_dirs=(app levels gameplay input audio screens ui ads remote_config analytics storage util)
game_alt=$(IFS='|'; echo "${game_dirs[*]}")

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
os_headers='(unistd|fcntl|dirent|pthread|dlfcn|poll|termios|pwd|grp|netdb|syslog|windows)\.h|(sys|netinet|arpa|mach)/|emscripten|SDL|GL/|GLES[0-9]*/|EGL/|KHR/|AL/'
os_include="${include}[<\"](${os_headers})"
backend_include="${include}[<\"]platform/backends/"
game_include="${include}[<\"](${game_alt})/"

# Prints "path:line: what: text" for every line of the sources under `dirs` that
# matches `pattern`; `dirs` are relative to the root, missing ones are skipped.
report() {
  local what=$1 pattern=$2
  shift 2
  local d
  for d in "$@"; do
    [ -d "$d" ] || continue
    find "$d" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) \
      -not -path 'platform/backends/*' -print0 |
      sort -z | xargs -0 -r grep -nHE -- "$pattern" | sed "s|^\([^:]*:[0-9]*\):|\1: ${what}: |" || true
  done
}

check() {
  cd "$1"
  {
    report "OS header in game code" "$os_include" "${game_dirs[@]}"
    report "backend header in game code" "$backend_include" "${game_dirs[@]}"
    report "environment read in game code" 'getenv' "${game_dirs[@]}"
    report "OS header in the engine core" "$os_include" platform
    report "backend header in the engine core" "$backend_include" platform
    report "environment read in the engine core" 'getenv' platform
  }
  # Game code stays out of every part of platform/, backends included.
  if [ -d platform ]; then
    find platform -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.inl' \) -print0 |
      sort -z | xargs -0 -r grep -nHE -- "$game_include" | sed 's|^\([^:]*:[0-9]*\):|\1: game code in platform: |' || true
  fi
}

if [ "${1:-}" = "--self-test" ]; then
  fixture="$here/fixture"
  found=$(check "$fixture" | cut -d: -f1,2,3 | sort)
  expected=$(grep -v '^#' "$fixture/expected.txt" | sort)
  if [ "$found" != "$expected" ]; then
    echo "layering self-test: the check found"
    echo "$found"
    echo "but the fixture expects"
    echo "$expected"
    exit 1
  fi
  echo "layering self-test: every planted fault found, nothing else"
  exit 0
fi

root=${1:-$(cd "$here/../.." && pwd)}
faults=$(check "$root")
if [ -n "$faults" ]; then
  echo "$faults"
  echo "layering: $(echo "$faults" | wc -l) include(s) cross a layer; OS calls belong in platform/backends/"
  exit 1
fi
echo "layering: game code, engine core and backends keep to their layers"
