#!/usr/bin/env bash
# Each benchmark pair's ratio (folvane's work over the bare primitive that
# bounds it) beside its goal; a ratio over its goal is flagged. Both sides
# run in one process, their repetitions interleaved at random (REPS, 15 by
# default), so that a busy moment hits both; the ratio is of the medians and
# the spread of each side (its coefficient of variation) is printed.
# --startup adds the start-up case against feh (bench/startup.sh).
# Usage: REPS=15 bash bench/compare.sh [--startup]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane_bench >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$here/build/bench/folvane_bench" --benchmark_filter='BM_PageTurn/|BM_PageTurnPrimitives|BM_ScrollPaint|BM_Tear|BM_SortPathList|BM_CodeUnitSort|BM_ScanImageFiles|BM_OpenFolder|BM_BareReaddir' \
  --benchmark_repetitions="${REPS:-15}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null > "$csv"

# name of the pair, folvane's benchmark, the primitive, the goal ("-": none;
# opening a folder also sorts its pages, which a bare readdir does not)
pairs="page-turn BM_PageTurn BM_PageTurnPrimitives 1.25
paint BM_ScrollPaint BM_ScrollPaintMemcpy 1.2
tear BM_Tear BM_TearMemcpy 1.5
tear-fresh BM_TearFresh BM_TearMemcpyFresh 1.5
sort BM_SortPathList BM_CodeUnitSort 3
scan BM_ScanImageFiles BM_BareReaddir 2
open BM_OpenFolder BM_BareReaddir -"

aggregate_of() { # a benchmark's aggregate (median, mean, stddev) of real time
  awk -F, -v name="$1" -v what="$2" '{
    n = $1; gsub(/"/, "", n)
    if (!sub("_" what "$", "", n)) next
    sub("/.*", "", n) # the arguments, iterations and repeats in the name
    if (n == name) { print $3; exit } }' "$csv"
}
spread_of() { # stddev over mean, in percent
  awk -v m="$(aggregate_of "$1" mean)" -v d="$(aggregate_of "$1" stddev)" \
    'BEGIN {printf "%.0f%%", (m > 0 ? 100 * d / m : 0)}'
}
status=0
printf '%-10s %8s %6s   %s\n' pair ratio goal "spread of each side (stddev / mean)"
while read -r label mine floor goal; do
  a=$(aggregate_of "$mine" median); b=$(aggregate_of "$floor" median)
  if [ -z "$a" ] || [ -z "$b" ]; then printf '%-10s %8s %6s\n' "$label" "n/a" "$goal"; continue; fi
  ratio=$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')
  spread="$(spread_of "$mine") / $(spread_of "$floor")"
  flag=$(awk -v r="$ratio" -v g="$goal" 'BEGIN {print (g != "-" && r > g) ? "  OVER" : ""}')
  [ -n "$flag" ] && status=1
  [ "$goal" = - ] && goal="  -" || goal="${goal}x"
  printf '%-10s %7sx %6s   %s%s\n' "$label" "$ratio" "$goal" "$spread" "$flag"
done <<< "$pairs"

if [ "${1:-}" = --startup ]; then
  echo
  bash "$here/bench/startup.sh" 7 | tail -6
  echo "start-up goal: folvane's median at most 1.0x feh's in each case"
fi
exit $status
