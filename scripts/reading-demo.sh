#!/usr/bin/env bash
# Reads a generated book in the real window under Xvfb: Down and Page Down
# run from page to page and into the next chapter; after an end stop, Right
# opens the next chapter and Down reads it; walks pass over a folder of
# unreadable pages and a hidden folder. Screenshots of each step land in OUT
# (default: reading-shots/ here); look at them.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/reading-shots}"
mkdir -p "$out"
page Book/ch1 p1 '#d9534f'; page Book/ch1 p2 '#f0ad4e'; page Book/ch1 p3 '#5cb85c'
page Book/ch2 q1 '#5bc0de'; page Book/ch2 q2 '#9b59b6'
page Book/ch3 r1 '#95a5a6'
# Beside the chapters: a folder whose only page cannot be read, and a hidden
# folder of thumbnails (sorted first) that no walk or opening shows.
mkdir -p "$work/Book/ch2x"; : > "$work/Book/ch2x/broken.png"
page Book/.thumbnails HIDDEN '#ff00ff'
# Walks stop climbing at the home folder.
export HOME="$work"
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
  key End Down
  shot 08-end-stop-of-chapter-1
  key Right
  shot 09-right-opens-chapter-2
  key Down
  shot 10-down-reads-chapter-2
  key Right Right
  shot 11-past-the-unreadable-folder-to-chapter-3
  kill %1; wait
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Book' &
  sleep 3
  shot 12-the-book-opens-at-chapter-1-not-the-hidden-folder
  key Left
  shot 13-nothing-before-chapter-1
  kill %1
"
echo "screenshots in $out"
