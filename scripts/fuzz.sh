#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-14 and runs each for the given number of
# seconds (default 60): every fuzz/fuzz_<target>.cpp (the level decoder, the road from
# level bytes to a built board, the preference file reader, the stored ignore list,
# the stored level state, the ad configuration texts, the remote configuration's
# answers, the swipe detector, the scene manager). Name targets to run only those:
#   ./scripts/fuzz.sh 300 level_to_board prefs_decode
# Seeds come from fuzz/corpus/<target>/; the growing corpus lives in
# build/fuzz/corpus/<target>/ and findings land in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/fuzz_*.cpp; do
    t="$(basename "$src" .cpp)"
    targets+=("${t#fuzz_}")
  done
fi

./scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The dictionary option of a target, none when it has no dictionary.
dict_for() {
  case "$1" in
    level_decode|level_to_board) echo -dict=fuzz/level_decode.dict ;;
    *) if [ -f "fuzz/$1.dict" ]; then echo "-dict=fuzz/$1.dict"; fi ;;
  esac
}

status=0
mkdir -p build/fuzz/findings
for t in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$corpus"
  cp -n "fuzz/corpus/$t"/* "$corpus/" 2>/dev/null || true
  echo "fuzz.sh: $t for ${seconds} s"
  ./build/fuzz/fuzz/"fuzz_$t" "$corpus" -artifact_prefix="build/fuzz/findings/$t-" $(dict_for "$t") \
    -max_total_time="$seconds" -timeout=20 -print_final_stats=1 || status=1
done
exit "$status"
