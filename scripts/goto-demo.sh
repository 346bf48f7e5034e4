#!/usr/bin/env bash
# Finding one's way in a long folder in the real window under Xvfb: Ctrl+G
# to page 27 of 40, the Page Overview (Ctrl+T) with its thumbnails, a page
# chosen there with the arrow keys and Return, then Ctrl+Page Down and Up
# stepping folders. Screenshots land in OUT (default: goto-shots/ here);
# the thumbnails made land in the desktop's cache of a private home.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/goto-shots}"
mkdir -p "$out"
for i in $(seq 1 40); do page "Lib/Vol 1" "$i" "#$(printf '%02x' $((60 + i * 4)))c0e0" 800x1200; done
for i in 1 2 3; do page "Lib/Vol 2" "B$i" "#e0c0$(printf '%02x' $((i * 60)))" 800x1200; done
printf '[displaysetting]\r\nfit_scr=1\r\n' > "$work/app/config.ini"
export XDG_CACHE_HOME="$work/cache"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  shot() { import -window root '$out/'\$1.png; }
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Lib/Vol 1' &
  sleep 3
  # No window manager here: the window is given the focus, as one would
  # give it, and given it again when a dialog closed.
  focus() { xdotool search --sync --onlyvisible --name ' - folvane' windowfocus --sync; }
  focus
  xdotool key ctrl+g; sleep 0.7; shot 1-go-to-page-dialog
  xdotool type 27; xdotool key Return; sleep 1; shot 2-page-27; focus
  xdotool key ctrl+t; sleep 0.15; shot 3-overview-at-150ms; sleep 1.5; shot 4-overview
  xdotool key Right Right Down; sleep 0.3; shot 5-overview-moved
  xdotool key Return; sleep 1; shot 6-chosen; focus
  xdotool key ctrl+Next; sleep 1; shot 7-ctrl-page-down
  xdotool key ctrl+Prior; sleep 1; shot 8-ctrl-page-up
  kill -TERM %1; wait %1 || true
"
echo "thumbnails in the desktop's cache: $(ls "$work/cache/thumbnails/normal" | wc -l)"
echo "screenshots in $out"
