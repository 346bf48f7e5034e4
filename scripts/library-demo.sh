#!/usr/bin/env bash
# A library read in the real window under Xvfb: a book holding __MACOSX
# resource files opens on its cover, then its chapters; Q (Move Folder to
# Path A) in its first chapter moves the whole book and lands on the next
# book; Down at the very end of the walk changes nothing; a .jpeg opened on
# purpose shows with More Formats off. Screenshots land in OUT (default:
# library-shots/ here).
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/library-shots}"
# The library lies in a home folder of its own, so that the walk ends with it.
lib="$work/home/Lib"
mkdir -p "$out" "$lib" "$work/home/Done" "$work/src/v01/__MACOSX/ch1"
page src/v01 '000 cover' '#5bc0de' 800x600
page src/v01/ch1 c1-p1 '#d9534f' 800x600; page src/v01/ch1 c1-p2 '#f0ad4e' 800x600
page src/v01/ch2 c2-p1 '#5cb85c' 800x600
printf 'AppleDouble' > "$work/src/v01/__MACOSX/ch1/._c1-p1.png"
page src/v02 v2-p1 '#9b59b6' 800x600
(cd "$work/src/v01" && bsdtar --format zip -cf "$lib/v01.cbz" __MACOSX ch2 ch1 '000 cover.png')
(cd "$work/src/v02" && bsdtar --format zip -cf "$lib/v02.cbz" v2-p1.png)
page src/Photos shot '#e67e22' 800x600
mkdir -p "$work/home/Photos"
convert "$work/src/Photos/shot.png" "$work/home/Photos/photo.jpeg"
export HOME="$work/home"
printf '[displaysetting]\r\nfit_s=1\r\nsinImg=1\r\n' > "$work/app/config.ini"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$lib/v01.cbz' &
  sleep 3
  shot() { import -window root '$out/'\$1.png; }
  shot 01-the-cover-first-no-macosx
  xdotool key Right; sleep 0.7; shot 02-right-chapter-1
  # Path Settings (25th toolbar button): Move Folder's Folder A, ten tabs on.
  xdotool mousemove 625 33 click 1; sleep 1.5
  xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
  xdotool type --delay 20 '$work/home/Done'
  xdotool key Return; sleep 1
  xdotool key q; sleep 1.5; shot 03-q-in-chapter-1-lands-on-the-next-book
  xdotool mousemove 640 450
  xdotool key Down Down Down Down Down Down; sleep 0.7; shot 04-down-at-the-end
  xdotool key Down; sleep 0.7; shot 05-down-again-changes-nothing
  kill %1; wait %1 || true
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/home/Photos/photo.jpeg' &
  sleep 3
  shot 06-a-jpeg-opened-on-purpose
  kill %1
"
echo "screenshots in $out"
echo "Done: $(ls "$work/home/Done" | tr '\n' ' ')"
