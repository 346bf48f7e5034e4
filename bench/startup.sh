#!/usr/bin/env bash
# Time from process start to the first page on screen under Xvfb at 1280x900,
# folvane beside the lightweight viewers feh, nsxiv and qimgv (those that are
# installed; --install installs them), in six cases:
#   scans   a folder of A4 JPEG scans at their own size
#   fit     the same, each fitted whole into the window
#   width   the same, fitted to the window's width
#   many    a folder of 10,000 images
#   tree    a tree of 500 folders, the images in the last one
#   heavy   a 1200x400 page with a heavy PNG (large, noisy) below it
# then the time each takes to print its version (hyperfine, when installed).
# Runs interleave the viewers so that a busy moment hits all of them.
# A desktop session has a D-Bus session bus, which Qt programs ask about
# accessibility on start: when none is running, a private one is started
# (--no-bus measures without one, where each Qt start tries to launch one).
# FOLVANE_BENCH_BUILD names another build folder to measure (one kept from
# an earlier commit, say), taken as it is, not rebuilt.
# Usage: bash bench/startup.sh [--install] [--no-bus] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
install=0
if [ "${1:-}" = --install ]; then install=1; shift; fi
bus=1
if [ "${1:-}" = --no-bus ]; then bus=0; shift; fi
runs=${1:-7}
bash "$here/scripts/install-deps.sh"
if [ $install = 1 ]; then
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends feh nsxiv qimgv >/dev/null
fi
build=${FOLVANE_BENCH_BUILD:-$here/build}
if [ -z "${FOLVANE_BENCH_BUILD:-}" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target folvane folvane_startup_probe >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scans" "$work/many" "$work/tree" "$work/heavy" "$work/config"
# 300 dpi A4 pages of paper texture: they decode like real scans.
for i in 1 2 3 4 5; do
  convert -size 2480x3508 xc:'#e8dcc0' -attenuate 0.3 +noise Gaussian -quality 90 \
    "$work/scans/page00$i.jpg"
done
# Pages wider than the window, so that any placement covers the probed pixel.
convert -size 1400x1000 xc:'#e8dcc0' -attenuate 0.3 +noise Gaussian -quality 85 "$work/small.jpg"
for i in $(seq -w 1 10000); do ln "$work/small.jpg" "$work/many/img$i.jpg"; done
for i in $(seq -w 1 500); do mkdir "$work/tree/chapter$i"; done
for i in 1 2 3; do ln "$work/small.jpg" "$work/tree/chapter500/p$i.jpg"; done
# A short page first, then a PNG that takes long to decode (grey, so that it
# never passes for the paper the probe waits for).
convert -size 1200x400 xc:'#e8dcc0' -attenuate 0.3 +noise Gaussian -quality 90 "$work/heavy/p1.jpg"
convert -size 4000x12000 xc:'#808080' -attenuate 0.6 +noise Gaussian "$work/heavy/p2.png"
# Private copies, so that their settings (next to the executable) are their own.
# The resize module goes with them, where a copy looks for it.
for mode in plain fit width; do
  mkdir -p "$work/app-$mode"
  cp "$build/folvane" "$work/app-$mode/folvane"
  cp -R "$build/lib" "$work/app-$mode/"
done
printf '[displaysetting]\nfit_s=1\n' > "$work/app-fit/config.ini"
printf '[displaysetting]\nfit_w=1\n' > "$work/app-width/config.ini"
export XDG_CONFIG_HOME="$work/config"

viewers="folvane"
for v in feh nsxiv qimgv; do command -v $v >/dev/null && viewers="$viewers $v"; done

bus_pid=
if [ $bus = 1 ] && [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
  read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
  export DBUS_SESSION_BUS_ADDRESS
  trap 'kill "$bus_pid" 2>/dev/null; rm -rf "$work"' EXIT
fi
[ $bus = 0 ] && unset DBUS_SESSION_BUS_ADDRESS
echo "session bus: ${DBUS_SESSION_BUS_ADDRESS:-none}"

xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4
geometry=1280x900+0+0
# The command line of a viewer for a case; empty when it has no such mode.
command_for() {
  local viewer=$1 case=$2 dir
  case $case in
    scans|fit|width) dir=$work/scans ;; many) dir=$work/many ;; tree) dir=$work/tree ;;
    heavy) dir=$work/heavy ;;
  esac
  case $viewer:$case in
    folvane:width) echo "$work/app-width/folvane -qwindowgeometry $geometry $dir" ;;
    folvane:fit) echo "$work/app-fit/folvane -qwindowgeometry $geometry $dir" ;;
    folvane:*) echo "$work/app-plain/folvane -qwindowgeometry $geometry $dir" ;;
    feh:width) echo "feh -g $geometry --zoom fill $dir" ;;
    feh:fit) echo "feh -g $geometry --scale-down $dir" ;;
    feh:tree) echo "feh -g $geometry -r $dir" ;;
    feh:*) echo "feh -g $geometry $dir" ;;
    nsxiv:width) echo "nsxiv -g $geometry -s w -r $dir" ;;
    nsxiv:fit) echo "nsxiv -g $geometry -s d -r $dir" ;;
    nsxiv:*) echo "nsxiv -g $geometry -r $dir" ;;
    qimgv:width) echo "" ;; # no fit-to-width from the command line
    qimgv:tree) echo "" ;;  # opens one folder, not a tree
    qimgv:fit|qimgv:heavy) echo "" ;;
    qimgv:*) echo "qimgv $dir/$(ls "$dir" | head -1)" ;;
  esac
}
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
# Where the probe looks: the middle of the window, or for the short page a
# row inside it wherever a viewer places it (top, or centred).
point_for() { case $1 in heavy) echo "640 320" ;; *) echo "640 450" ;; esac; }
cases="scans fit width many tree heavy"
for case in $cases; do
  for v in $viewers; do : > "$work/$case.$v.ms"; done
  for _ in $(seq "$runs"); do
    for v in $viewers; do
      cmd=$(command_for "$v" "$case")
      [ -z "$cmd" ] && continue
      # shellcheck disable=SC2086
      "$probe" $(point_for "$case") -- $cmd >> "$work/$case.$v.ms" 2>/dev/null || true
    done
  done
done
echo "first page on screen, ms: median [min-max] of $runs runs"
printf '%-7s' case; for v in $viewers; do printf ' %-17s' "$v"; done; echo
for case in $cases; do
  printf '%-7s' "$case"
  for v in $viewers; do printf ' %-17s' "$(stats < "$work/$case.$v.ms")"; done
  echo
done
INNER
if command -v hyperfine >/dev/null; then
  version_commands=("$work/app-plain/folvane --version")
  command -v feh >/dev/null && version_commands+=("feh --version")
  command -v nsxiv >/dev/null && version_commands+=("nsxiv -v")
  hyperfine -N -w 20 -r 200 "${version_commands[@]}" 2>/dev/null | grep -E 'Time|±|^Benchmark|ran$' || true
fi
