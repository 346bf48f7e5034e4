#!/usr/bin/env bash
# A page that is slow to decode below the first one, under Xvfb in a
# 1280x900 window: a 1200x400 page at actual size with a 20000x20000 PNG
# (a 1 MB file) right below it. The time from process start to the first
# page on screen, for folvane and feh and nsxiv (those installed; --install
# installs them), interleaved, order rotated each run. The probe looks at
# (640, 300), inside the page whether it stands at the top or centred.
# Then, for folvane, a Down pressed 0.2 s after the first page is on screen
# (while the PNG is still being decoded): the time from the press to the
# first change on screen.
# Usage: bash bench/preview.sh [--install] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --install ]; then
  shift
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends feh nsxiv >/dev/null
fi
runs=${1:-5}
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane folvane_startup_probe folvane_huge_page >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/book" "$work/app" "$work/config"
"$here/build/bench/folvane_huge_page" png 1200 400 "$work/book/p1.png"
# One flat colour compresses to 1 MB: small on disk, slow to decode.
python3 - "$work/book/p2.png" <<'PNG'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
size = 20000
packer, body, row = zlib.compressobj(9), [], b"\0" + bytes([200, 120, 40]) * size
body = [packer.compress(row) for _ in range(size)] + [packer.flush()]
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", b"".join(body)) + chunk(b"IEND", b""))
PNG
cp "$here/build/folvane" "$work/app/folvane"
cp -R "$here/build/lib" "$work/app/"
# Actual size: no fit.
printf '[displaysetting]\nfit_s=0\nfit_w=0\nfit_h=0\nscale_value=100\n' > "$work/app/config.ini"
export XDG_CONFIG_HOME="$work/config"

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4
geometry=1280x900+0+0
command_for() {
  case $1 in
    folvane) echo "$work/app/folvane -qwindowgeometry $geometry $work/book/p1.png" ;;
    feh) echo "feh -g $geometry $work/book/p1.png $work/book/p2.png" ;;
    nsxiv) echo "nsxiv -g $geometry $work/book/p1.png $work/book/p2.png" ;;
  esac
}
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
read -r -a order <<< "$viewers"
for v in $viewers; do : > "$work/$v.ms"; done
for run in $(seq "$runs"); do
  for k in "${!order[@]}"; do
    v=${order[$(( (k + run) % ${#order[@]} ))]}
    # shellcheck disable=SC2046
    timeout 30 "$probe" 640 300 -- $(command_for "$v") >> "$work/$v.ms" 2>/dev/null || true
    sleep 0.5
  done
done
echo "first page on screen with a 20000x20000 PNG below it, ms: median [min-max] of $runs runs"
for v in $viewers; do printf '%-8s %s\n' "$v" "$(stats < "$work/$v.ms")"; done
: > "$work/down.ms"
for _ in $(seq "$runs"); do
  # shellcheck disable=SC2046
  $(command_for folvane) 2>/dev/null & pid=$!
  sleep "$(sort -n "$work/folvane.ms" | awk 'NR == 1 {print ($1 + 200) / 1000} END {if (NR == 0) print 0.5}')"
  PROBE_CHANGES=1 "$probe" 640 300 -- xdotool key Down 2>/dev/null | awk '{print $1}' >> "$work/down.ms" || true
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  sleep 0.5
done
echo "folvane: a Down while the PNG is decoded, press to the first change on screen, ms: $(stats < "$work/down.ms")"
INNER
