#!/usr/bin/env bash
# A 300-page scanned book in PDF (one 200-dpi paper-tone JPEG a page, made by
# img2pdf) in the real window under Xvfb at 1280x900, fitted to the width:
# the first page on screen from process start (median [min-max] of RUNS,
# beside zathura when it is installed; --install installs it with its PDF
# plug-in), poppler's pdftoppm drawing page 1 at 1280 wide, and the peak
# memory while reading 40 pages with Right every 300 ms.
# Usage: bash bench/pdf-window.sh [--install] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
install=0
if [ "${1:-}" = --install ]; then install=1; shift; fi
runs=${1:-5}
bash "$here/scripts/install-deps.sh"
if [ $install = 1 ]; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends zathura zathura-pdf-poppler >/dev/null
fi
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane folvane_startup_probe >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/pages" "$work/app" "$work/config"
for i in $(seq 1 10); do
  convert -size 1654x2339 xc:'#e8dcc0' -attenuate 0.$((20 + i)) +noise Gaussian -quality 88 "$work/pages/p$i.jpg"
done
args=()
for i in $(seq 0 299); do args+=("$work/pages/p$((i % 10 + 1)).jpg"); done
img2pdf "${args[@]}" -o "$work/book.pdf"
echo "book: 300 pages, $(du -m "$work/book.pdf" | cut -f1) MB"
cp "$here/build/folvane" "$work/app/folvane"
cp -R "$here/build/lib" "$work/app/"
printf '[displaysetting]\nfit_w=1\n' > "$work/app/config.ini"
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

start=$(date +%s%N)
pdftoppm -f 1 -l 1 -scale-to-x 1280 -scale-to-y -1 -png "$work/book.pdf" "$work/poppler"
echo "pdftoppm, page 1 at 1280 wide: $(( ($(date +%s%N) - start) / 1000000 )) ms"

viewers="folvane"
command -v zathura >/dev/null && viewers="$viewers zathura"
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4
stats() { sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'; }
for v in $viewers; do : > "$work/$v.ms"; done
for _ in $(seq "$runs"); do
  for v in $viewers; do
    # Without a window manager zathura's window keeps its own size at the
    # top left: its page covers (400, 300), folvane's the window's middle.
    case $v in
      folvane) cmd="$work/app/folvane -qwindowgeometry 1280x900+0+0 $work/book.pdf" at="640 450" ;;
      zathura) cmd="zathura $work/book.pdf" at="400 300" ;;
    esac
    # shellcheck disable=SC2086
    "$probe" $at -- $cmd >> "$work/$v.ms" 2>/dev/null || true
  done
done
for v in $viewers; do echo "first page on screen, $v: $(stats < "$work/$v.ms") ms"; done
"$work/app/folvane" -qwindowgeometry 1280x900+0+0 "$work/book.pdf" &
pid=$!
sleep 3
xdotool search --sync --onlyvisible --name ' - folvane' windowfocus --sync >/dev/null
for _ in $(seq 40); do xdotool key Right; sleep 0.3; done
sleep 1
echo "folvane, peak memory reading 40 pages: $(awk '/VmHWM/ {print int($2 / 1024)}' /proc/$pid/status) MB"
kill $pid; wait $pid 2>/dev/null || true
INNER
