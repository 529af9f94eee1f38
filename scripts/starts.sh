#!/usr/bin/env bash
# Start-up under load: starts the headless runner (release build) many times at each
# simulated frame rate, several at once so the machine is busy, and checks that every
# start reaches the gameplay scene and plays its first level.
#   ./scripts/starts.sh [starts per rate, default 200] [rates, default "10 60 1000"] [parallel, default 2 x cores]
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-200}"
rates="${2:-10 60 1000}"
parallel="${3:-$(( $(nproc) * 2 ))}"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target tessary_headless
runner="$(pwd)/build/release/tessary_headless"
export TESSARY_ASSETS="$(pwd)/assets"
status=0
for fps in $rates; do
  start=$(date +%s.%N)
  failed=$(seq "$count" | xargs -P "$parallel" -I{} sh -c \
    '"$0" --fresh --levels 1 --seed {} --quiet --fps "$1" >/dev/null 2>&1 || echo x' "$runner" "$fps" | wc -l)
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  echo "starts.sh: --fps $fps: $((count - failed)) of $count starts reached the gameplay scene ($parallel at once, ${seconds%.*} s)"
  [ "$failed" -eq 0 ] || status=1
done
exit "$status"
