#!/usr/bin/env bash
# Peak memory reading a book through, under Xvfb at 1280x900, fitted to the
# window's width and opened at the first page, then one next-page press per
# page left, 400 ms apart; the viewer's peak resident memory (VmHWM) once the
# last page is shown. Two books: eleven A4 JPEG scans, and six long strips
# of 800x12000 (JPEG, noise). folvane (Right) beside feh (--zoom fill, Right)
# and nsxiv (-s w, n), those installed; runs interleave the viewers, order
# rotated each run.
# Usage: [VIEWERS=folvane] [BOOKS="scans strips"] bash bench/memory.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
# shellcheck source=bench/window-book.sh
. "$here/bench/window-book.sh"
window_book 11 paper
mkdir -p "$work/strips"
for i in 1 2 3 4 5 6; do
  convert -size 800x12000 xc:'#6a7888' -attenuate 0.3 +noise Gaussian -quality 90 "$work/strips/strip$i.jpg"
done

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
viewers=${VIEWERS:-$viewers}
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$work" "$runs" "$viewers" "${BOOKS:-scans strips}" <<'INNER'
work=$1 runs=$2 viewers=$3 books=$4
geometry=1280x900+0+0
read -r -a order <<< "$viewers"
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
for book in $books; do
  case $book in
    scans) dir=$work/book title="eleven A4 scans" ;;
    strips) dir=$work/strips title="six 800x12000 strips" ;;
  esac
  pages=("$dir"/*.jpg)
  for v in $viewers; do : > "$work/$v.$book.mb"; done
  for run in $(seq "$runs"); do
    for k in "${!order[@]}"; do
      v=${order[$(( (k + run) % ${#order[@]} ))]}
      case $v in
        folvane) "$work/app/folvane" -qwindowgeometry $geometry "${pages[0]}" & key=Right ;;
        feh) feh -g $geometry --zoom fill "${pages[@]}" & key=Right ;;
        nsxiv) nsxiv -g $geometry -s w "${pages[@]}" & key=n ;;
      esac
      pid=$!
      sleep 2.5
      for _ in $(seq $(( ${#pages[@]} - 1 ))); do xdotool key $key; sleep 0.4; done
      sleep 1
      awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status" >> "$work/$v.$book.mb"
      kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
      sleep 0.5
    done
  done
  echo "peak memory reading $title fitted to the width, MB: median [min-max] of $runs runs"
  for v in $viewers; do printf '%-8s %s\n' "$v" "$(stats < "$work/$v.$book.mb")"; done
done
INNER
