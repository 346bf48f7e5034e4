#!/usr/bin/env bash
# Huge pages fitted to a 1280x900 window under Xvfb: a 20000x30000 JPEG and a
# 20000x20000 PNG. For folvane and feh and nsxiv (those installed; --install
# installs them): the time from process start to the page on screen and the
# viewer's peak memory (VmHWM) by then. Runs interleave the viewers.
# Usage: bash bench/huge.sh [--install] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --install ]; then
  shift
  sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends feh nsxiv >/dev/null
fi
runs=${1:-3}
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane folvane_startup_probe folvane_huge_page >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/build/bench/folvane_huge_page" jpg 20000 30000 "$work/page.jpg"
"$here/build/bench/folvane_huge_page" png 20000 20000 "$work/page.png"
# A private copy, whose settings (beside the executable) fit the page to the window.
mkdir -p "$work/app" "$work/config"
cp "$here/build/folvane" "$work/app/folvane"
cp -R "$here/build/lib" "$work/app/"
printf '[displaysetting]\nfit_s=1\n' > "$work/app/config.ini"
export XDG_CONFIG_HOME="$work/config"
cp "$here/bench/peak.sh" "$work/peak.sh" # notes a viewer's peak memory as it is told to end

viewers="folvane"
for v in feh nsxiv; do command -v $v >/dev/null && viewers="$viewers $v"; done
xvfb-run -a -s '-screen 0 1280x900x24' bash -s "$here/build/bench/folvane_startup_probe" \
  "$work" "$runs" "$viewers" <<'INNER'
probe=$1 work=$2 runs=$3 viewers=$4
geometry=1280x900+0+0
command_for() {
  case $1 in
    folvane) echo "$work/app/folvane -qwindowgeometry $geometry $2" ;;
    feh) echo "feh -g $geometry --scale-down $2" ;;
    nsxiv) echo "nsxiv -g $geometry -s f $2" ;;
  esac
}
stats() { # median [min-max] of the numbers on stdin
  sort -n | awk '{a[NR]=$1} END {if (NR==0) {print "n/a"; exit} printf "%d [%d-%d]", a[int((NR+1)/2)], a[1], a[NR]}'
}
for file in page.jpg page.png; do
  for v in $viewers; do : > "$work/$file.$v.ms"; : > "$work/$file.$v.mb"; done
  for _ in $(seq "$runs"); do
    for v in $viewers; do
      # shellcheck disable=SC2046
      "$probe" 640 450 -- bash "$work/peak.sh" "$work/$file.$v.mb" $(command_for "$v" "$work/$file") \
        >> "$work/$file.$v.ms" 2>/dev/null || true
      sleep 0.5
    done
  done
done
echo "page on screen, ms | peak memory, MB: median [min-max] of $runs runs"
printf '%-9s' file; for v in $viewers; do printf ' %-34s' "$v"; done; echo
for file in page.jpg page.png; do
  printf '%-9s' "$file"
  for v in $viewers; do
    printf ' %-34s' "$(stats < "$work/$file.$v.ms") | $(stats < "$work/$file.$v.mb")"
  done
  echo
done
INNER
