#!/usr/bin/env bash
# Sorts while reading, in the real window under Xvfb: Folder A is set in the
# Path Setting dialog, then the A key moves the current page into it; the
# next page takes its place. Three quick presses half a second apart move
# three pages (the notice takes no keys), and Ctrl+Z brings the last one
# back. Screenshots land in OUT (default: sorting-shots/ here); the script
# ends by listing both folders.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/sorting-shots}"
mkdir -p "$out" "$work/Keep"
page Scans p1 '#d9534f' 800x600; page Scans p2 '#f0ad4e' 800x600; page Scans p3 '#5cb85c' 800x600
page Scans p4 '#5bc0de' 800x600; page Scans p5 '#9b59b6' 800x600
printf '[displaysetting]\r\nfit_s=1\r\nsinImg=1\r\n' > "$work/app/config.ini"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Scans/p1.png' &
  sleep 3
  shot() { import -window root '$out/'\$1.png; }
  shot 01-reading-p1
  # The Path Setting button, 25th on the toolbar.
  xdotool mousemove 625 33 click 1
  sleep 1.5
  shot 02-path-setting-dialog
  # Open Folder, its Browse button, then Folder A of Move File.
  xdotool key Tab Tab
  xdotool type --delay 20 '$work/Keep'
  shot 03-folder-a-typed
  xdotool key Return
  sleep 1
  xdotool key a
  sleep 1
  shot 04-p1-moved-p2-in-its-place
  xdotool key a; sleep 0.5; xdotool key a; sleep 0.5; xdotool key a; sleep 1
  shot 05-three-quick-presses-moved-p2-p3-p4
  # A click makes the window active, as a window manager would: menu keys need it.
  xdotool mousemove 640 450 click 1 key ctrl+z; sleep 0.1
  shot 06-undo-brings-p4-back
  kill %1
"
echo "screenshots in $out"
echo "Scans: $(ls "$work/Scans" | tr '\n' ' ')"
echo "Keep:  $(ls "$work/Keep" | tr '\n' ' ')"
