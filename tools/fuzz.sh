#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; core only, no Qt) and runs them one after another
# on their seed corpora.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is the time per target (default 20); FUZZ_RUNS=N also ends a target
# after N executions, whichever comes first (SECONDS 0: no time limit);
# FUZZ_SEED=N starts libFuzzer's random source at N (same seed, corpus and code:
# the same inputs are tried, so a finding can be rerun exactly). TARGET is a file name of tests/fuzz without ".cpp"
# (draw_answer, import_csv, tip_file, ...); default: all of them.
# FUZZ_BUILD sets the build folder (default build-fuzz). FUZZ_SANITIZE=0 builds
# without AddressSanitizer and UndefinedBehaviorSanitizer (default folder
# build-fuzz-fast): several times faster, for long runs of millions of inputs. New inputs a run
# finds go into $FUZZ_BUILD/fuzz/corpus-TARGET, never into the seed corpora
# under tests/fuzz/corpus; a crash, leak, time-out or broken check leaves its
# input in $FUZZ_BUILD/fuzz/findings-TARGET/ and makes the script exit 1.
# Rerun one input: $FUZZ_BUILD/fuzz/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."

secs="${1:-20}"
[ $# -gt 0 ] && shift
sanitize="${FUZZ_SANITIZE:-1}"
if [ "$sanitize" = 0 ]; then build="${FUZZ_BUILD:-build-fuzz-fast}"; sanitize=OFF; else build="${FUZZ_BUILD:-build-fuzz}"; sanitize=ON; fi
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (bash tools/install-deps.sh installs it)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUINTARO_WITH_QT=OFF -DQUINTARO_BENCH=OFF -DQUINTARO_FUZZ=ON -DQUINTARO_FUZZ_SANITIZE=$sanitize >/dev/null
cmake --build "$build" -j2 --target quintaro_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

limit=(-max_total_time="$secs")
if [ -n "${FUZZ_RUNS:-}" ]; then limit+=(-runs="$FUZZ_RUNS"); fi
if [ -n "${FUZZ_SEED:-}" ]; then limit+=(-seed="$FUZZ_SEED"); fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=()
printf '%-14s %12s %10s %8s %9s %8s\n' target executions execs/s seconds new-units rss-MB
for t in "${targets[@]}"; do
  bin="$build/fuzz/fuzz_$t"
  seeds="tests/fuzz/corpus/$t"
  if [ ! -x "$bin" ] || [ ! -d "$seeds" ]; then
    echo "fuzz.sh: no target \"$t\" (or no seeds in $seeds)" >&2
    failed+=("$t")
    continue
  fi
  work="$build/fuzz/corpus-$t"
  findings="$build/fuzz/findings-$t/"
  log="$build/fuzz/$t.log"
  mkdir -p "$work" "$findings"
  start=$(date +%s)
  if "$bin" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$findings" "$work" "$seeds" >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    failed+=("$t")
  fi
  took=$(( $(date +%s) - start ))
  stat() { awk -v k="stat::$1:" '$1 == k { print $2 }' "$log" | tail -n 1; }
  printf '%-14s %12s %10s %8s %9s %8s %s\n' "$t" "$(stat number_of_executed_units)" \
    "$(stat average_exec_per_sec)" "$took" "$(stat new_units_added)" "$(stat peak_rss_mb)" "$result"
  if [ "$result" != ok ]; then
    grep -E 'ERROR|SUMMARY|check failed|runtime error|Test unit written' "$log" | head -n 20 >&2 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in: ${failed[*]} (inputs in $build/fuzz/findings-*/, logs in $build/fuzz/*.log)" >&2
  exit 1
fi
