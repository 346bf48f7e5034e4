#!/usr/bin/env bash
# Counts the project functions (and their files) the window's thread enters
# from one kind of input, under callgrind, while folvane_reading_paints reads
# a book of three A4 scans: from a Page Down (onto pages decoded and not yet
# decoded, as the reading meets them) and from the opening at start.
# Inlining hides calls: measure a build without it (CMAKE_BUILD_TYPE=Debug).
# Usage: bash bench/hops.sh [BUILD]   (default build/)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build=${1:-$here/build}
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count() { # entry-point label
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    --toggle-collect="$1" "$build/bench/folvane_reading_paints" 3 >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --threshold=100 "$work/out" 2>/dev/null |
    grep -E "^ *[0-9,]+ \([^)]*\) +$source/src/" |
    sed -E 's/^ *[0-9,]+ \([^)]*\) +//; s/ \[[^]]*\]$//' | sort -u > "$work/rows"
  [ -n "${SHOW:-}" ] && cat "$work/rows"
  printf '%-28s functions %4d   files %3d\n' "$2" "$(cut -d: -f2- "$work/rows" | sort -u | wc -l)" \
    "$(cut -d: -f1 "$work/rows" | sort -u | wc -l)"
}
count 'Viewer::PageDown()' "Page Down"
count 'Reader::OpenFirst(*' "opening at start"
