#!/usr/bin/env bash
# Refreshes every figure of docs/PERFORMANCE.md in one run on this machine: the
# benchmarks side by side (level load against a raw JSON parse, levelkit over the whole
# level set), the game's CPU time per frame in running levels (headless), the soak's
# resident memory, the crash-safety run, a fuzzing round of every target, and the web
# page's figures when its measuring script and a browser are there. The figures table
# between the markers in docs/PERFORMANCE.md is rewritten; the rest of the file stays.
#   ./scripts/perf.sh                 # full sizes: soak 5000 levels, 200 kills, 60 s per fuzz target
#   PERF_QUICK=1 ./scripts/perf.sh    # small sizes, to try the script
# PERF_SOAK_LEVELS, PERF_KILLS, PERF_FUZZ_SECONDS and PERF_FRAME_LEVELS set one size.
set -euo pipefail
cd "$(dirname "$0")/.."
soak_levels=5000 kills=200 fuzz_seconds=60 frame_levels=200
if [ -n "${PERF_QUICK:-}" ]; then soak_levels=200 kills=5 fuzz_seconds=5 frame_levels=30; fi
soak_levels="${PERF_SOAK_LEVELS:-$soak_levels}"
kills="${PERF_KILLS:-$kills}"
fuzz_seconds="${PERF_FUZZ_SECONDS:-$fuzz_seconds}"
frame_levels="${PERF_FRAME_LEVELS:-$frame_levels}"
out=build/perf
mkdir -p "$out"

. scripts/lib/release-build.sh
release_build tessary_bench tessary_headless soak crash_safety

# CPU time of one benchmark, in the unit given (ns, us, ms), from the console table.
bench_cpu() {
  awk -v name="$1" -v want="$2" '
    $1 == name {
      v = $4; u = $5
      f["ns"] = 1; f["us"] = 1e3; f["ms"] = 1e6; f["s"] = 1e9
      printf "%.4g", v * f[u] / f[want]; exit
    }' "$out/bench.txt"
}
bench_counter() {
  awk -v name="$1" -v key="$2" '$1 == name { for (i = 1; i <= NF; i++) if (index($i, key "=") == 1) { print substr($i, length(key) + 2); exit } }' "$out/bench.txt"
}

echo "perf.sh: benchmarks"
./build/release/bench/tessary_bench --benchmark_counters_tabular=false --benchmark_min_time=0.5 2>/dev/null | tee "$out/bench.txt"
load_us=$(bench_cpu BM_LoadLevel us)
raw_us=$(bench_cpu BM_NlohmannParse us)
validate_ms=$(bench_cpu BM_ValidateShippedLevels ms)
solve_ms=$(bench_cpu BM_SolveShippedLevelsOptimally/iterations:1 ms)
levels=$(bench_counter BM_ValidateShippedLevels levels)
unproven=$(bench_counter BM_SolveShippedLevelsOptimally/iterations:1 unproven)

echo "perf.sh: frame CPU time over $frame_levels levels"
TESSARY_ASSETS="$PWD/assets" ./build/release/tessary_headless --fresh --seed 1 --levels "$frame_levels" --quiet \
  | tee "$out/frames.txt"
median=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' "$out/frames.txt")
p99=$(sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p' "$out/frames.txt")
frames=$(sed -n 's/.*; \([0-9]*\) frames,.*/\1/p' "$out/frames.txt")

echo "perf.sh: soak of $soak_levels levels"
./scripts/soak.sh "$soak_levels" | tee "$out/soak.txt"
echo "perf.sh: crash safety, $kills kills"
./scripts/crash.sh "$kills" | tee "$out/crash.txt"
echo "perf.sh: fuzzing, $fuzz_seconds s per target"
./scripts/fuzz.sh "$fuzz_seconds" >"$out/fuzz.txt" 2>&1 || true
fuzz_rows=$(awk '
  /^fuzz.sh: / { t = $2 }
  /stat::number_of_executed_units/ { runs[t] = $2 }
  /^(==[0-9]+== ERROR|SUMMARY: libFuzzer)/ { bad[t] = 1 }
  /^fuzz.sh: / { order[++n] = t }
  END { for (i = 1; i <= n; i++) { t = order[i]; printf "%s %s %s\n", t, runs[t] ? runs[t] : 0, bad[t] ? "FINDING" : "none" } }
' "$out/fuzz.txt")

# The web page's figures in Debian's chromium, built and set up as scripts/test-web-page.sh does.
web=""
if [ -f tests/web/measure.mjs ] && command -v node >/dev/null && command -v chromium >/dev/null; then
  echo "perf.sh: web page figures"
  if ./scripts/build-web.sh >"$out/web-build.txt" 2>&1 && cmake --preset debug >/dev/null &&
    cmake --build --preset debug --target levelkit >/dev/null &&
    { node -e 'process.exit(require("playwright-core/package.json").version === require("./package.json").devDependencies["playwright-core"] ? 0 : 1)' 2>/dev/null ||
      npm ci --no-audit --no-fund >"$out/npm.txt" 2>&1; } &&
    node tests/web/measure.mjs >"$out/web.txt" 2>&1; then
    web=$(cat "$out/web.txt")
  else
    echo "perf.sh: the web page could not be measured (see $out/web*.txt)"
  fi
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
share() { awk -v a="$1" 'BEGIN { printf "%.2f%%", 100 * a / 16.7 }'; }
per() { awk -v a="$1" -v n="$2" 'BEGIN { printf "%.3g", a / n }'; }

{
  echo "<!-- figures:begin (written by scripts/perf.sh; edit the text around it, not this table) -->"
  echo
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores ($(uname -m)), release build, one run of \`./scripts/perf.sh\`."
  echo
  echo "| Figure | Measured | Side by side |"
  echo "|---|---|---|"
  echo "| Level load (decode + \`MapData\`) vs raw \`nlohmann::json::parse\`, same 9 x 12 level | ${load_us} µs vs ${raw_us} µs CPU | **$(ratio "$load_us" "$raw_us")x** |"
  echo "| Frame CPU time in running levels, headless (logic, layout, render list), median | ${median} ms over ${frames} frames | **$(share "$median")** of 16.7 ms (goal < 0.5 ms) |"
  echo "| Same, 99th percentile | ${p99} ms | **$(share "$p99")** of 16.7 ms (goal < 2 ms) |"
  echo "| \`levelkit validate\` over the whole set (${levels} levels) | ${validate_ms} ms CPU | $(per "$validate_ms" "$levels") ms per level |"
  echo "| \`levelkit solve\` to a proven optimum, whole set | ${solve_ms} ms CPU (${unproven} unproven) | $(per "$solve_ms" "$levels") ms per level |"
  kv() { awk -v key="$2" '/^figures:/ { for (i = 2; i <= NF; i++) { split($i, p, "="); if (p[1] == key) print p[2] } }' "$1"; }
  s="$out/soak.txt"
  echo "| Soak: resident memory, $(kv "$s" levels) levels in one process (every $(kv "$s" skip_every)th skipped, $(kv "$s" seconds) s) | $(kv "$s" rss_tenth_mib) MiB after level $(kv "$s" tenth), $(kv "$s" rss_end_mib) MiB after the last (heap in use $(kv "$s" heap_tenth_kib) -> $(kv "$s" heap_end_kib) KiB) | **$(kv "$s" growth)** (limit 5%); $(kv "$s" objects) objects outside the board, $(kv "$s" sequences) sequences, $(kv "$s" tweens) tweens at every level start; $(kv "$s" events) well-formed events |"
  c="$out/crash.txt"
  echo "| Crash safety: SIGKILL at random moments while playing, restarted each time | $(kv "$c" kills) kills in $(kv "$c" seconds) s; level 1 -> $(kv "$c" level); $(kv "$c" events) events | every check held after every kill; $(kv "$c" torn) torn event lines (repaired), $(kv "$c" strays) stray files |"
  while read -r target runs finding; do
    [ -n "$target" ] || continue
    echo "| Fuzzing \`$target\`, ${fuzz_seconds} s | $runs inputs | findings: $finding |"
  done <<<"$fuzz_rows"
  if [ -n "$web" ]; then
    echo
    echo "Web page (\`node tests/web/measure.mjs\`):"
    echo
    echo '```'
    echo "$web"
    echo '```'
  fi
  echo
  echo "<!-- figures:end -->"
} >"$out/figures.md"

doc=docs/PERFORMANCE.md
awk -v figures="$out/figures.md" '
  /<!-- figures:begin/ { while ((getline line < figures) > 0) print line; skip = 1; next }
  /<!-- figures:end -->/ { skip = 0; next }
  !skip { print }
' "$doc" >"$out/PERFORMANCE.md"
mv "$out/PERFORMANCE.md" "$doc"
cat "$out/figures.md"
