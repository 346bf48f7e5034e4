#!/usr/bin/env bash
# Reads a generated book in the real window under Xvfb: Down and Page Down
# run from page to page and into the next chapter. Screenshots of each step
# land in OUT (default: reading-shots/ here); look at them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$here/reading-shots}"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Book/ch1" "$work/Book/ch2" "$work/app" "$work/config" "$out"
# Tall pages, each in its own colour with its name written large.
page() { # folder name colour
  convert -size 800x1500 "xc:$3" -fill black -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    -pointsize 120 -gravity center \
    -annotate +0-500 "$2" -annotate +0+0 "$2" -annotate +0+500 "$2" "$work/Book/$1/$2.png"
}
page ch1 p1 '#d9534f'; page ch1 p2 '#f0ad4e'; page ch1 p3 '#5cb85c'
page ch2 q1 '#5bc0de'; page ch2 q2 '#9b59b6'
# A private copy with its own settings: a step of 300 pixels, no smoothing.
cp "$here/build/folvane" "$work/app/folvane"
printf '[displaysetting]\r\nsrcollstep=300\r\n' > "$work/app/config.ini"
export XDG_CONFIG_HOME="$work/config"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Book/ch1/p1.png' &
  sleep 3
  shot() { import -window root '$out/'\$1.png; }
  key() { xdotool key --delay 150 \$@; sleep 0.5; }
  shot 01-start
  key Down Down Down
  shot 02-before-the-crossing
  key Down Down Down
  shot 03-after-the-crossing
  key Next Next Next
  shot 04-end-of-chapter
  key Next
  shot 05-next-chapter
  key Up
  shot 06-top-stop
  key Up
  shot 07-back-in-chapter-1
  kill %1
"
echo "screenshots in $out"
