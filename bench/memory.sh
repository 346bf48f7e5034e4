#!/usr/bin/env bash
# Peak memory reading a book through, under Xvfb at 1280x900: eleven A4 JPEG
# scans fitted to the window's width, opened at the first page, then ten
# next-page presses 400 ms apart; the viewer's peak resident memory (VmHWM)
# once the last page is shown. folvane (Right) beside feh (--zoom fill,
# Right) and nsxiv (-s w, n), those installed; runs interleave the viewers,
# order rotated each run.
# Usage: [VIEWERS=folvane] bash bench/memory.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
# shellcheck source=bench/window-book.sh
. "$here/bench/window-book.sh"
window_book 11 paper

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
viewers=${VIEWERS:-$viewers}
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$work" "$runs" "$viewers" <<'INNER'
work=$1 runs=$2 viewers=$3
geometry=1280x900+0+0
read -r -a order <<< "$viewers"
for v in $viewers; do : > "$work/$v.mb"; done
for run in $(seq "$runs"); do
  for k in "${!order[@]}"; do
    v=${order[$(( (k + run) % ${#order[@]} ))]}
    case $v in
      folvane) "$work/app/folvane" -qwindowgeometry $geometry "$work/book/page01.jpg" & key=Right ;;
      feh) feh -g $geometry --zoom fill "$work"/book/page*.jpg & key=Right ;;
      nsxiv) nsxiv -g $geometry -s w "$work"/book/page*.jpg & key=n ;;
    esac
    pid=$!
    sleep 2.5
    for _ in $(seq 10); do xdotool key $key; sleep 0.4; done
    sleep 1
    awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status" >> "$work/$v.mb"
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    sleep 0.5
  done
done
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
echo "peak memory reading eleven A4 scans fitted to the width, MB: median [min-max] of $runs runs"
for v in $viewers; do printf '%-8s %s\n' "$v" "$(stats < "$work/$v.mb")"; done
INNER
