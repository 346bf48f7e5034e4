#!/usr/bin/env bash
# Reads a generated series of archive books in the real window under Xvfb:
# a deflated .cbz with two chapters and a cover, a solid .cb7, a .cbt and a
# locked .cbz. Right and Page Down turn pages, N goes to the next chapter or
# book; the locked book is opened last and the status bar says why it shows
# nothing. Screenshots land in OUT (default: archive-shots/ here).
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/archive-shots}"
mkdir -p "$out" "$work/Series"
page v01/ch1 c1-p1 '#d9534f' 800x600; page v01/ch1 c1-p2 '#f0ad4e' 800x600
page v01/ch2 c2-p1 '#5cb85c' 800x600; page v01 cover '#5bc0de' 800x600
page v02 v2-p1 '#9b59b6' 800x600; page v02 v2-p2 '#e67e22' 800x600
page v10 v10-p1 '#1abc9c' 800x600
# Entries stored in another order than they are read.
(cd "$work/v01" && bsdtar --format zip -cf "$work/Series/v01.cbz" cover.png ch2 ch1)
(cd "$work/v02" && bsdtar --format 7zip -cf "$work/Series/v02.cb7" v2-p2.png v2-p1.png)
(cd "$work/v10" && bsdtar --format ustar -cf "$work/Series/v10.cbt" v10-p1.png)
(cd "$work/v10" && bsdtar --format zip --options zip:encryption=zipcrypt --passphrase secret \
  -cf "$work/locked.cbz" v10-p1.png)
printf '[displaysetting]\r\nfit_s=1\r\nsinImg=1\r\n' > "$work/app/config.ini"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/Series' &
  sleep 3
  shot() { import -window root '$out/'\$1.png; }
  shot 01-series-opens-v01-its-cover
  xdotool key Right; sleep 0.7; shot 02-right-chapter-1
  xdotool key Right; sleep 0.7; shot 03-right-c1-p2
  xdotool key Right; sleep 0.7; shot 04-right-chapter-2
  xdotool key Right; sleep 0.7; shot 05-right-solid-v02
  xdotool key Next; sleep 0.7; shot 06-page-down-v02-p2
  xdotool key Right; sleep 0.7; shot 07-right-v10-tar
  kill %1; wait %1 || true
  '$work/app/folvane' -qwindowgeometry 1280x900+0+0 '$work/locked.cbz' &
  sleep 3
  shot 08-locked-book-says-why
  kill %1
"
echo "screenshots in $out"
