#!/usr/bin/env bash
# PDF books in the real window under Xvfb: A.pdf (four scanned pages, one
# JPEG each, made by img2pdf) read page by page with Right into B.pdf, the
# viewer ended, then started again without a path: it resumes on B.pdf's
# page where it stopped. Screenshots land in OUT (default: pdf-shots/ here);
# the "resumed" shot matches the "left" one.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/pdf-shots}"
mkdir -p "$out" "$work/Lib" "$work/pages"
for i in 1 2 3 4; do page pages "A$i" "#$(printf '%02x' $((i * 50)))a0d0" 800x1200; done
for i in 1 2 3; do page pages "B$i" "#d0a0$(printf '%02x' $((i * 70)))" 800x1200; done
for f in "$work"/pages/*.png; do convert "$f" -quality 90 "${f%.png}.jpg"; done
img2pdf "$work"/pages/A{1,2,3,4}.jpg -o "$work/Lib/A.pdf"
img2pdf "$work"/pages/B{1,2,3}.jpg -o "$work/Lib/B.pdf"
printf '[displaysetting]\r\nfit_scr=1\r\n' > "$work/app/config.ini"
export XDG_CACHE_HOME="$work/cache"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  shot() { import -window root '$out/'\$1.png; }
  focus() { xdotool search --sync --onlyvisible --name ' - folvane' windowfocus --sync; }
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Lib/A.pdf' &
  sleep 3; focus
  shot 1-A-page-1
  for n in 2 3 4; do xdotool key Right; sleep 0.7; shot \"\$((n))-A-page-\$n\"; done
  xdotool key Right; sleep 0.7; shot 5-B-page-1
  xdotool key Right; sleep 0.7; shot 6-B-page-2-left
  kill -TERM %1; wait %1 || true
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 &
  sleep 3
  shot 7-B-page-2-resumed
  kill -TERM %1; wait %1 || true
"
compare -metric AE "$out/6-B-page-2-left.png" "$out/7-B-page-2-resumed.png" null: 2>&1 |
  sed 's/^/left and resumed, pixels that differ: /'; echo
echo "screenshots in $out"
