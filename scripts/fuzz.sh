#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and runs each for the given number of
# seconds (default 60): the level decoder, the whole road from level bytes to a built
# board, and the preference file reader. Name targets to run only those:
#   ./scripts/fuzz.sh 300 level_to_board prefs_decode
# Seeds come from fuzz/corpus/<target>/; the growing corpus lives in
# build/fuzz/corpus/<target>/ and findings land in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(level_decode level_to_board prefs_decode); fi

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

dict_for() {
  case "$1" in
    level_decode|level_to_board) echo fuzz/level_decode.dict ;;
    *) echo "fuzz/$1.dict" ;;
  esac
}

status=0
mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  cp -n "fuzz/corpus/$t"/* "$corpus/" 2>/dev/null || true
  echo "fuzz.sh: $t for ${seconds} s"
  ./build/fuzz/fuzz/"fuzz_$t" "$corpus" -artifact_prefix="build/fuzz/findings/$t-" -dict="$(dict_for "$t")" \
    -max_total_time="$seconds" -timeout=20 -print_final_stats=1 || status=1
done
exit "$status"
