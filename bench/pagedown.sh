#!/usr/bin/env bash
# Page Down in the window under Xvfb at 1280x900: a book of thirty A4 JPEG
# scans (noise, so that every scroll shows) fitted to the width, opened at its
# first page and settled; then PRESSES Page Down presses go in through XTEST,
# PRESS_MS apart (30 presses 30 ms apart by default). The probe watches a
# column of the window for every change on screen and prints, in ms from the
# first press: the first change, the longest time between two changes, and
# the last change. Median [min-max] of RUNS runs. A single press (PRESSES=1)
# gives the first change of a settled Page Down. BUSY=N keeps N busy loops
# running through each run (BUSY=$(nproc): every core busy).
# Usage: PRESSES=30 PRESS_MS=30 [BUSY=N] [RAW=1] [PROBE_EVERY=1] bash bench/pagedown.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-5}
presses=${PRESSES:-30}
press_ms=${PRESS_MS:-30}
# shellcheck source=bench/window-book.sh
. "$here/bench/window-book.sh"
window_book 30 noise

xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$presses" "$press_ms" "${BUSY:-0}" <<'INNER'
probe=$1 work=$2 runs=$3 presses=$4 press_ms=$5 busy=$6
: > "$work/runs"
: > "$work/every"
for _ in $(seq "$runs"); do
  "$work/app/folvane" -qwindowgeometry 1280x900+0+0 "$work/book/page01.jpg" &
  pid=$!
  sleep 2.5
  loops=()
  for _ in $(seq "$busy"); do sh -c 'while :; do :; done' & loops+=($!); done
  keys=$(printf "${KEY:-Next} %.0s" $(seq "$presses"))
  # shellcheck disable=SC2086
  PROBE_CHANGES=1 "$probe" 640 300 -- xdotool key --delay "$press_ms" $keys >> "$work/runs" 2>>"$work/every" || true
  [ ${#loops[@]} -gt 0 ] && kill "${loops[@]}" 2>/dev/null
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  sleep 0.5
done
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
[ "$busy" -gt 0 ] && echo "with $busy busy loops"
echo "$presses Page Down presses ${press_ms} ms apart (the last goes in at $(((presses - 1) * press_ms)) ms), ms from the first press: median [min-max] of $runs runs"
printf 'first change  %s\n' "$(cut -d' ' -f1 < "$work/runs" | stats)"
printf 'longest gap   %s\n' "$(cut -d' ' -f2 < "$work/runs" | stats)"
printf 'last change   %s\n' "$(cut -d' ' -f3 < "$work/runs" | stats)"
if [ -n "${RAW:-}" ]; then cat "$work/runs"; fi
# PROBE_EVERY=1: every change of every run, in ms from its first press
if [ -n "${PROBE_EVERY:-}" ]; then grep -E '^[0-9]+$' "$work/every" | tr '\n' ' '; echo; fi
INNER
