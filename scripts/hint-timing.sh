#!/usr/bin/env bash
# Times the hint's question (the solver from states a player reaches on every shipped
# level) natively and as WebAssembly under Node, compiled as the web page compiles the
# game (-Os and wasm exceptions, the solver's own files at -O3), side by side in one run.
#   ./scripts/hint-timing.sh [STATES_PER_LEVEL] [NODE_BUDGET]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/release-build.sh
release_build levelkit hint_states
out=build/hint-timing
mkdir -p "$out/include"
ln -sfn /usr/include/glm "$out/include/glm"
# The shipped boards as text, the block where each level starts it.
for f in assets/Levels/*.json; do
  { build/release/tools/levelkit play "$f" --moves "" --final || true; } | sed '$d'
  echo
done >"$out/boards.txt"
em="env NODE_PATH=/usr/share/nodejs em++ -std=c++20 -fwasm-exceptions -I. -I$out/include"
# The page builds the search in its two widths only (CMakeLists.txt).
solver_defs=-DTESSARY_SOLVER_HINTS_ONLY
objs=()
for f in gameplay/solver/*.cpp; do
  $em -O3 $solver_defs -c "$f" -o "$out/$(basename "$f").o"
  objs+=("$out/$(basename "$f").o")
done
$em -Os -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 \
  bench/hint/hint_states.cpp gameplay/box_rules.cpp gameplay/directions.cpp "${objs[@]}" -o "$out/hint_states.js"
echo "native: $(build/release/bench/hint_states "$out/boards.txt" "$@")"
echo "wasm:   $(node "$out/hint_states.js" "$out/boards.txt" "$@")"
