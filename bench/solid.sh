#!/usr/bin/env bash
# A solid book read through in the window under Xvfb at 1280x900: a .cb7 of
# PAGES A4 JPEG scans (noise, each unlike the one before, the last one
# paper-toned; 150 by default, packed solid by 7z) fitted to the width, opened
# at its first page and settled; then a Right press every PRESS_MS ms (100 by
# default) up to the last page. The probe watches a column of the window for
# every change on screen, until it stays still for 30 s after the last press;
# reported, median [min-max] of RUNS runs: the
# longest time between two changes (a frozen picture) and the last change
# after the last press (the last page's arrival).
# Then, with the book opened anew at its first page, End jumps to its last
# page and SIGTERM comes TERM_MS ms later (300 by default), while the book is
# being unpacked: the time from the signal to the viewer's exit.
# The read-through is run by mcomix too when it is installed (Page Down turns
# its page, fitted to the window; its window is brought to 1280x900, and its
# settings start afresh each run), each run after folvane's.
# FOLVANE_BUILD names another build folder to measure (its folvane and lib).
# Usage: PAGES=150 PRESS_MS=100 NOISE=0.5 PACK=lzma2 [SPILL=none] [FOLVANE_BUILD=/path/build] [VIEWERS=folvane] bash bench/solid.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-3}
pages=${PAGES:-150}
press_ms=${PRESS_MS:-100}
term_ms=${TERM_MS:-300}
# shellcheck source=bench/window-book.sh
. "$here/bench/window-book.sh"
# Eleven distinct scans of NOISE grain (0.5 by default: about 5 MB each, as
# a 600 dpi scan is) and a paper-toned last page; the book cycles through the
# eleven (over 50 MB apart, past 7z's dictionary: no page packs smaller for
# an earlier one) and ends with the paper one.
window_book 1 paper
mv "$work/book/page1.jpg" "$work/book/page12.jpg"
for i in $(seq -w 1 11); do
  convert -size 2480x3508 xc:'#6a7888' -attenuate "${NOISE:-0.5}" +noise Gaussian -quality 90 \
    "$work/book/page$i.jpg" &
done
wait
if [ -n "${FOLVANE_BUILD:-}" ]; then
  cp "$FOLVANE_BUILD/folvane" "$work/app/folvane"
  rm -rf "$work/app/lib" && cp -R "$FOLVANE_BUILD/lib" "$work/app/"
fi
mkdir -p "$work/solid"
for i in $(seq 1 "$pages"); do
  source=$(printf 'page%02d.jpg' $(((i - 1) % 11 + 1)))
  [ "$i" -eq "$pages" ] && source=page12.jpg
  ln "$work/book/$source" "$work/solid/$(printf 'page%03d.jpg' "$i")"
done
# PACK=lzma2 (the default): 7z's own, as pageturn.sh packs, which stores
# what does not shrink; PACK=lzma: one solid LZMA block, whose every byte is
# range decoded (slower than the presses on a machine that unpacks 20 MB/s).
case ${PACK:-lzma2} in
  lzma) method="-m0=lzma -mx=1 -ms=4g" ;;
  lzma2) method="-ms=on" ;;
esac
# shellcheck disable=SC2086
(cd "$work/solid" && 7z a -bd $method "$work/book.cb7" page*.jpg >/dev/null)
first="$work/book.cb7/page001.jpg"
# SPILL=none: the cache folder cannot be made, so no page past the memory
# budget is kept.
[ "${SPILL:-}" = none ] && export XDG_CACHE_HOME=/dev/null/cache

viewers=folvane
command -v mcomix >/dev/null && viewers="folvane mcomix"
viewers=${VIEWERS:-$viewers}

xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$pages" "$press_ms" "$first" "$term_ms" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 pages=$4 press_ms=$5 first=$6 term_ms=$7 viewers=$8
presses=$((pages - 1))
for v in $viewers; do : > "$work/$v.runs"; done
: > "$work/term"
now_ms() { date +%s%3N; }
for _ in $(seq "$runs"); do
  for v in $viewers; do
    case $v in
      folvane) "$work/app/folvane" -qwindowgeometry 1280x900+0+0 "$first" & key=Right ;;
      mcomix)
        rm -rf "$work/mcomix-home"
        HOME="$work/mcomix-home" mcomix "${first%/page001.jpg}" >/dev/null 2>&1 & key=Next
        window=$(xdotool search --sync --onlyvisible --class mcomix | head -1)
        xdotool windowsize "$window" 1280 900 windowmove "$window" 0 0 windowfocus --sync "$window" ;;
    esac
    pid=$!
    sleep 2.5
    keys=$(printf "$key %.0s" $(seq "$presses"))
    # Watched until the screen stayed still for 30 s after the last press:
    # a freeze may outlast the presses by far.
    # shellcheck disable=SC2086
    PROBE_CHANGES=1 PROBE_QUIET_MS=30000 PROBE_WATCH_MS=120000 "$probe" 640 300 -- xdotool key --delay "$press_ms" $keys >> "$work/$v.runs" 2>/dev/null || true
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
    sleep 0.5
  done

  "$work/app/folvane" -qwindowgeometry 1280x900+0+0 "$first" &
  pid=$!
  sleep 2.5
  xdotool key End
  sleep "$(awk "BEGIN {print $term_ms / 1000}")"
  sent=$(now_ms)
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  echo $(($(now_ms) - sent)) >> "$work/term"
  sleep 0.5
done
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
last_press=$(((presses - 1) * press_ms))
echo "$pages-page solid .cb7, $presses next-page presses ${press_ms} ms apart (the last goes in at $last_press ms): median [min-max] of $runs runs"
for v in $viewers; do
  printf '%-8s longest gap between changes, ms        %s\n' "$v" "$(cut -d' ' -f2 < "$work/$v.runs" | stats)"
  printf '%-8s last change after the last press, ms   %s\n' "$v" \
    "$(awk -v p="$last_press" '{print $3 - p}' < "$work/$v.runs" | stats)"
done
printf 'SIGTERM %s ms after End to exit, ms    %s\n' "$term_ms" "$(stats < "$work/term")"
INNER
