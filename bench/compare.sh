#!/usr/bin/env bash
# Each benchmark pair's ratio (folvane's work over the bare primitive that
# bounds it, medians of one run) beside its goal; a ratio over its goal is
# flagged. --startup adds the start-up case against feh (bench/startup.sh).
# Usage: bash bench/compare.sh [--startup]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane_bench >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
"$here/build/bench/folvane_bench" --benchmark_filter='BM_PageTurn/|BM_PageTurnPrimitives|BM_ScrollPaint|BM_Tear|BM_SortPathList|BM_CodeUnitSort|BM_ScanImageFiles|BM_OpenFolder|BM_BareReaddir' \
  --benchmark_format=csv 2>/dev/null > "$csv"

# name of the pair, folvane's benchmark, the primitive, the goal ("-": none;
# opening a folder also sorts its pages, which a bare readdir does not)
pairs="page-turn BM_PageTurn BM_PageTurnPrimitives 1.25
paint BM_ScrollPaint BM_ScrollPaintMemcpy 1.2
tear BM_Tear BM_TearMemcpy 1.5
sort BM_SortPathList BM_CodeUnitSort 3
scan BM_ScanImageFiles BM_BareReaddir 2
open BM_OpenFolder BM_BareReaddir -"

median_of() { # a benchmark's median real time, in its own unit
  awk -F, -v name="$1" 'index($1, "\"" name "/") == 1 || index($1, "\"" name "_") == 1 {
    if ($1 ~ /_median"$/) print $3 }' "$csv"
}
status=0
printf '%-10s %8s %6s\n' pair ratio goal
while read -r label mine floor goal; do
  a=$(median_of "$mine"); b=$(median_of "$floor")
  if [ -z "$a" ] || [ -z "$b" ]; then printf '%-10s %8s %6s\n' "$label" "n/a" "$goal"; continue; fi
  ratio=$(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}')
  flag=$(awk -v r="$ratio" -v g="$goal" 'BEGIN {print (g != "-" && r > g) ? "  OVER" : ""}')
  [ -n "$flag" ] && status=1
  [ "$goal" = - ] && goal="  -" || goal="${goal}x"
  printf '%-10s %7sx %6s%s\n' "$label" "$ratio" "$goal" "$flag"
done <<< "$pairs"

if [ "${1:-}" = --startup ]; then
  echo
  bash "$here/bench/startup.sh" 7 | tail -6
  echo "start-up goal: folvane's median at most 1.0x feh's in each case"
fi
exit $status
