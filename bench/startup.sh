#!/usr/bin/env bash
# Time from process start to the first page on screen, folvane beside feh (a
# lightweight C viewer), on one A4 JPEG scan under Xvfb at 1280x900.
# Usage: bash bench/startup.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-7}
bash "$here/scripts/install-deps.sh"
if ! command -v feh >/dev/null; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends feh >/dev/null
fi
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane folvane_startup_probe >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/book" "$work/app" "$work/config"
# A 300 dpi A4 page of paper texture: decodes like a real scan.
convert -size 2480x3508 xc:'#e8dcc0' -attenuate 0.3 +noise Gaussian -quality 90 "$work/book/page001.jpg"
# A private copy, so its settings (next to the executable) start empty.
cp "$here/build/folvane" "$work/app/folvane"
export XDG_CONFIG_HOME="$work/config"

xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" <<'INNER'
probe=$1 work=$2 runs=$3
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: > "$work/folvane.ms"; : > "$work/feh.ms"
for _ in $(seq "$runs"); do
  "$probe" 640 450 -- "$work/app/folvane" -qwindowgeometry 1280x900+0+0 "$work/book" >> "$work/folvane.ms"
  "$probe" 640 450 -- feh -g 1280x900+0+0 "$work/book" >> "$work/feh.ms"
done
echo "first page on screen, median of $runs runs:"
echo "  folvane: $(median < "$work/folvane.ms") ms   (all: $(tr '\n' ' ' < "$work/folvane.ms"))"
echo "  feh:     $(median < "$work/feh.ms") ms   (all: $(tr '\n' ' ' < "$work/feh.ms"))"
INNER
