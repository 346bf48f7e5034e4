#!/usr/bin/env bash
# A heavy page right after the first one, under Xvfb in a 1280x900 window: a
# 20000x20000 PNG of one flat colour (about 1 MB on disk, 400 megapixels to
# decode). For each fit mode, fit window (an A4 page before it), fit width
# (the same) and actual size (a 1200x400 page before it, the PNG below it in
# view): the viewer is started, and once its first page is on screen a
# press 0.2 s later asks for the heavy page. The probe watches a column of
# the window from (640, 300) down and gives the time from the press to the
# first change on screen and to the last (the sharp page in place); then the
# viewer's peak memory (VmHWM). The press is Down for folvane, the next-image
# key for feh (Right) and nsxiv (n), those installed; feh has no fit width.
# Median [min-max] of RUNS runs, the viewers interleaved; a run whose first
# page or change the probe missed is left out.
# FOLVANE_BUILD names another build folder to measure (its folvane and lib).
# Usage: [FOLVANE_BUILD=/path/build] bash bench/heavy-down.sh [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs=${1:-5}
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane folvane_startup_probe folvane_huge_page >/dev/null
build=${FOLVANE_BUILD:-$here/build}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a4" "$work/small" "$work/config"
"$here/build/bench/folvane_huge_page" png 2480 3508 "$work/a4/p1.png"
"$here/build/bench/folvane_huge_page" png 1200 400 "$work/small/p1.png"
# One flat colour compresses to 1 MB: small on disk, slow to decode.
python3 - "$work/a4/p2.png" <<'PNG'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
size = 20000
packer, row = zlib.compressobj(9), b"\0" + bytes([200, 120, 40]) * size
body = [packer.compress(row) for _ in range(size)] + [packer.flush()]
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
              + chunk(b"IDAT", b"".join(body)) + chunk(b"IEND", b""))
PNG
ln "$work/a4/p2.png" "$work/small/p2.png"
# A private copy for each mode, whose settings (beside the executable) set the fit.
declare -A settings=(
  [window]='fit_s=1\nfit_w=0\nfit_h=0'
  [width]='fit_s=0\nfit_w=1\nfit_h=0'
  [actual]='fit_s=0\nfit_w=0\nfit_h=0\nscale_value=100'
)
for mode in window width actual; do
  mkdir -p "$work/app-$mode"
  cp "$build/folvane" "$work/app-$mode/folvane"
  cp -R "$build/lib" "$work/app-$mode/"
  printf "[displaysetting]\n${settings[$mode]}\n" > "$work/app-$mode/config.ini"
done
export XDG_CONFIG_HOME="$work/config"
cp "$here/bench/peak.sh" "$work/peak.sh" # notes a viewer's peak memory as it is told to end

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4
geometry=1280x900+0+0
book_for() { [ "$1" = actual ] && echo "$work/small" || echo "$work/a4"; }
command_for() { # viewer mode
  local book; book=$(book_for "$2")
  case $1:$2 in
    folvane:*) echo "$work/app-$2/folvane -qwindowgeometry $geometry $book/p1.png" ;;
    feh:window) echo "feh -g $geometry --scale-down $book/p1.png $book/p2.png" ;;
    feh:actual) echo "feh -g $geometry $book/p1.png $book/p2.png" ;;
    nsxiv:window) echo "nsxiv -g $geometry -s f $book/p1.png $book/p2.png" ;;
    nsxiv:width) echo "nsxiv -g $geometry -s w $book/p1.png $book/p2.png" ;;
    nsxiv:actual) echo "nsxiv -g $geometry -z 100 $book/p1.png $book/p2.png" ;;
  esac
}
key_for() { case $1 in folvane) echo Down ;; feh) echo Right ;; nsxiv) echo n ;; esac; }
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
# The sharp page may come seconds after its stand-in: the probe watches on
# for 5 s of stillness.
export PROBE_QUIET_MS=5000 PROBE_WATCH_MS=30000
read -r -a order <<< "$viewers"
for mode in window width actual; do
  for v in $viewers; do : > "$work/$mode.$v.first"; : > "$work/$mode.$v.last"; : > "$work/$mode.$v.mb"; done
  for run in $(seq "$runs"); do
    for k in "${!order[@]}"; do
      v=${order[$(( (k + run) % ${#order[@]} ))]}
      command=$(command_for "$v" "$mode")
      [ -n "$command" ] || continue
      : > "$work/peak"
      # shellcheck disable=SC2086
      bash "$work/peak.sh" "$work/peak" $command 2>/dev/null & wrapper=$!
      # The first page on screen (the probe waits for its paper, then ends its sleep).
      first=
      if timeout 30 "$probe" 640 300 -- sleep 30 >/dev/null 2>&1; then
        sleep 0.2
        PROBE_CHANGES=1 "$probe" 640 300 -- xdotool key "$(key_for "$v")" > "$work/change" 2>/dev/null || true
        read -r first _ last < "$work/change" || true
      fi
      kill -TERM "$wrapper" 2>/dev/null; wait "$wrapper" 2>/dev/null || true
      # A run whose first page or change the probe missed counts for nothing.
      if [ -n "${first:-}" ]; then
        echo "$first" >> "$work/$mode.$v.first"
        echo "$last" >> "$work/$mode.$v.last"
        cat "$work/peak" >> "$work/$mode.$v.mb"
      fi
      sleep 0.5
    done
  done
done
echo "a press onto a 20000x20000 PNG 0.2 s after the first page, ms from the press to the first change |"
echo "to the last change | peak memory, MB: median [min-max] of $runs runs"
for mode in window width actual; do
  echo "fit $mode"
  for v in $viewers; do
    [ -n "$(command_for "$v" "$mode")" ] || continue
    printf '  %-8s %-22s | %-22s | %s\n' "$v" "$(stats < "$work/$mode.$v.first")" \
      "$(stats < "$work/$mode.$v.last")" "$(stats < "$work/$mode.$v.mb")"
  done
done
INNER
