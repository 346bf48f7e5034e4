#!/usr/bin/env bash
# Reads a generated book in the real window under Xvfb: Down and Page Down
# run from page to page and into the next chapter. Screenshots of each step
# land in OUT (default: reading-shots/ here); look at them.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/reading-shots}"
mkdir -p "$out"
page Book/ch1 p1 '#d9534f'; page Book/ch1 p2 '#f0ad4e'; page Book/ch1 p3 '#5cb85c'
page Book/ch2 q1 '#5bc0de'; page Book/ch2 q2 '#9b59b6'
# A step of 300 pixels, no smoothing.
printf '[displaysetting]\r\nsrcollstep=300\r\n' > "$work/app/config.ini"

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
