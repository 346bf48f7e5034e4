#!/usr/bin/env bash
# Quick presses in the window under Xvfb at 1280x900: a book of eleven A4 JPEG
# scans is opened at its first page, and once it has settled ten next-page
# presses go in through XTEST, PRESS_MS apart (50 by default); the time from
# the first press to the eleventh page on screen is measured (the probe
# watches a pixel for the last page's paper tone; the others are blue-grey).
# folvane (fitted to the width, Right) beside feh (Right) and nsxiv (n), those
# installed (bench/startup.sh --install installs them), or those VIEWERS
# names. Runs interleave the viewers.
# BOOK=cbz or BOOK=cb7 packs the pages into a book of that kind (a stored
# zip, a solid 7z) and reads it with folvane and mcomix (fitted to the
# window, Page Down), when mcomix is installed.
# Usage: PRESS_MS=50 [VIEWERS=folvane] [BOOK=cbz|cb7] bash bench/pageturn.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-5}
press_ms=${PRESS_MS:-50}
# shellcheck source=bench/window-book.sh
. "$here/bench/window-book.sh"
window_book 11 paper

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
viewers=${VIEWERS:-$viewers}
first="$work/book/page01.jpg"
# Books are read by folvane and, when it is installed, mcomix (Page Down
# turns its page; its window is brought to 1280x900 and given the focus,
# and its settings start afresh each run, so that it remembers no page).
book_viewers=folvane
command -v mcomix >/dev/null && book_viewers="folvane mcomix"
case ${BOOK:-} in
  cbz) (cd "$work/book" && zip -q -0 "$work/book.cbz" page*.jpg); first="$work/book.cbz/page01.jpg"; viewers=${VIEWERS:-$book_viewers} ;;
  cb7) (cd "$work/book" && 7z a -bd -ms=on "$work/book.cb7" page*.jpg >/dev/null); first="$work/book.cb7/page01.jpg"; viewers=${VIEWERS:-$book_viewers} ;;
esac
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" "$press_ms" "$first" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4 press_ms=$5 first=$6
geometry=1280x900+0+0
for v in $viewers; do : > "$work/$v.ms"; done
for _ in $(seq "$runs"); do
  for v in $viewers; do
    case $v in
      folvane) "$work/app/folvane" -qwindowgeometry $geometry "$first" & key=Right ;;
      feh) feh -g $geometry "$work/book/page01.jpg" "$work"/book/page{02..11}.jpg & key=Right ;;
      nsxiv) nsxiv -g $geometry "$work"/book/page*.jpg & key=n ;;
      mcomix)
        rm -rf "$work/mcomix-home"
        HOME="$work/mcomix-home" mcomix "${first%/page01.jpg}" >/dev/null 2>&1 & key=Next
        window=$(xdotool search --sync --onlyvisible --class mcomix | head -1)
        xdotool windowsize "$window" 1280 900 windowmove "$window" 0 0 windowfocus --sync "$window" ;;
    esac
    pid=$!
    sleep 2.5 # shown, and the next page decoded ahead where the viewer does
    keys=$(printf "$key %.0s" $(seq 10))
    # shellcheck disable=SC2086
    "$probe" 640 450 -- xdotool key --delay "$press_ms" $keys >> "$work/$v.ms" 2>/dev/null || true
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    sleep 0.5
  done
done
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
echo "ten presses ${press_ms} ms apart, first press to the last page on screen, ms: median [min-max] of $runs runs"
echo "(the last press goes in at $((9 * press_ms)) ms)"
for v in $viewers; do printf '%-8s %s\n' "$v" "$(stats < "$work/$v.ms")"; done
INNER
