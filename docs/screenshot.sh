#!/usr/bin/env bash
# Takes docs/screenshot.png: folvane on a generated book under Xvfb at
# 1280x900, pages fitted to 45 % of the window width.
set -euo pipefail
source "$(dirname "$0")/../scripts/demo-common.sh"
mkdir -p "$work/Comics/Vol 1/ch1"
# Comic-like pages: paper, panel borders and grey shading.
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do
  shade=$(( 120 + (i * 37) % 100 ))
  convert -size 1000x1400 xc:'#f6f1e6' -stroke black -strokewidth 8 \
    -fill "rgb($shade,$((shade + 20)),$((shade + 40)))" -draw 'rectangle 60,60 940,560' \
    -fill "rgb($((shade + 60)),$((shade + 30)),$shade)" -draw 'rectangle 60,600 480,1340' \
    -fill "rgb($((shade + 20)),$((shade + 60)),$((shade + 20)))" -draw 'rectangle 520,600 940,1340' \
    -fill white -draw "circle $((200 + i * 40)),300 $((260 + i * 40)),300" \
    "$work/Comics/Vol 1/ch1/page$i.jpg"
done
# Its own settings: fit to 45 % of the width.
printf '[displaysetting]\r\nfit_w=1\r\nscale_value=45\r\n' > "$work/app/config.ini"

out="$here/docs/screenshot.png"
xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Comics/Vol 1/ch1/page1.jpg' &
  sleep 3
  import -window root '$out'
  kill %1
" 2>/dev/null
echo "wrote $out"
