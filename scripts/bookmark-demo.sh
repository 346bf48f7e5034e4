#!/usr/bin/env bash
# A bookmark end to end in the real window under Xvfb: reading p2 of
# chapter 1 two steps down, a bookmark is added; the viewer is closed and
# started on chapter 2; the bookmark is loaded and p2 shows again at the
# same offset. Screenshots land in OUT (default: bookmark-shots/ here); the
# script ends with the position the viewer stored when it was closed.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/bookmark-shots}"
mkdir -p "$out"
page Book/ch1 p1 '#d9534f'; page Book/ch1 p2 '#f0ad4e'
page Book/ch2 q1 '#5bc0de'
printf '[displaysetting]\r\nsrcollstep=300\r\n' > "$work/app/config.ini"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  shot() { import -window root '$out/'\$1.png; }
  start() { '$work/app/folvane' -qwindowgeometry 1280x900+0+0 \"\$1\" & pid=\$!; sleep 3; }
  stop() { kill -TERM \$pid; wait \$pid || true; }
  start '$work/Book/ch1/p2.png'
  xdotool key --delay 150 Down Down; sleep 0.5
  shot 01-reading-p2
  xdotool mousemove 800 33 click 1; sleep 1.5    # the Bookmarks button, 32nd
  xdotool key Tab Tab space; sleep 0.5           # Name, Path, then Add bookmark
  shot 02-bookmark-added
  xdotool key Escape; sleep 0.5                  # Close
  stop

  start '$work/Book/ch2/q1.png'
  shot 03-restarted-elsewhere
  xdotool mousemove 800 33 click 1; sleep 1.5
  xdotool key Tab Tab Tab space; sleep 0.5       # the list, its first row selected
  shot 04-bookmark-chosen
  xdotool key Return; sleep 1                    # Load Bookmark
  shot 05-bookmark-loaded
  stop
"
echo "screenshots in $out"
echo "bookmark.ini:"; tr -d '\r' < "$work/app/bookmark.ini"
echo "position stored at the end:"; tr -d '\r' < "$work/app/config.ini" | grep -E 'currentimgpath|soffset'
