#!/usr/bin/env bash
# Coverage-guided fuzzing of every reader of outside input (fuzz/): each
# target runs SECONDS (60 by default) under libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer, from the seed corpus in fuzz/corpus/<target>
# and what earlier runs found (build-fuzz/corpus/<target>). A crash, a
# timeout or an allocation past the decode budget is kept as a file in
# fuzz/crashes/; add it to the target's seed corpus once fixed, so that the
# test command replays it. JOBS targets run side by side (1 by default);
# naming targets runs those only.
# Usage: [JOBS=2] bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang libfuzzer-14-dev

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(ini bookmarks natural-order names command-line image archive pdf-messages)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFOLVANE_SANITIZE=address,undefined -DFOLVANE_LIBFUZZER=ON \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -DFOLVANE_BUILD_TESTS=OFF -DFOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/folvane_fuzz_}"

mkdir -p fuzz/crashes build-fuzz/logs
export QT_QPA_PLATFORM=offscreen
# Qt keeps some allocations until exit: leak reports would be its own. One
# allocation past the decode budget (1 GiB) is a fault.
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_target() { # name seconds
  local name=$1 seconds=$2
  mkdir -p "build-fuzz/corpus/$name"
  "build-fuzz/fuzz/folvane_fuzz_$name" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=3072 -malloc_limit_mb=1100 -print_final_stats=1 \
    -artifact_prefix="fuzz/crashes/$name-" \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name" > "build-fuzz/logs/$name.log" 2>&1 || true
}
export -f run_target
printf '%s\n' "${targets[@]}" | xargs -P "${JOBS:-1}" -I{} bash -c 'run_target {} '"$seconds"

status=0
printf '%-14s %12s %10s %8s %s\n' target executions "exec/s" cov faults
for name in "${targets[@]}"; do
  log=build-fuzz/logs/$name.log
  runs=$(awk '/stat::number_of_executed_units/ {print $NF}' "$log")
  speed=$(awk '/stat::average_exec_per_sec/ {print $NF}' "$log")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  faults=$(grep -cE '^==[0-9]+==ERROR|runtime error|check failed|ALARM|out-of-memory|malloc\(' "$log" || true)
  [ "$faults" -gt 0 ] && status=1
  printf '%-14s %12s %10s %8s %s\n' "$name" "${runs:-?}" "${speed:-?}" "${cov:-?}" "$faults"
done
echo "logs in build-fuzz/logs; crashes, if any, in fuzz/crashes"
exit $status
