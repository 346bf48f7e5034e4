#!/usr/bin/env bash
# Two books read in turns in the real window under Xvfb, each left at
# another page and offset and the viewer ended after each; opened again,
# each shows where it was left. Screenshots land in OUT (default:
# places-shots/ here); each "again" shot matches its "left" shot.
set -euo pipefail
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/places-shots}"
mkdir -p "$out" "$work/home/Lib"
for i in 1 2 3 4 5; do page home/Lib/A "A-p$i" "#$(printf '%02x' $((i * 40)))d9a0" 800x1500; done
for i in 1 2 3 4; do page src/B "B-p$i" "#a0$(printf '%02x' $((i * 50)))d9" 800x1500; done
(cd "$work/src/B" && bsdtar --format zip -cf "$work/home/Lib/B.cbz" B-p1.png B-p2.png B-p3.png B-p4.png)
printf '[displaysetting]\r\nfit_w=1\r\n' > "$work/app/config.ini"
export HOME="$work/home"

xvfb-run -a -s '-screen 0 1280x900x24' bash -c "
  set -e
  shot() { import -window root '$out/'\$1.png; }
  # read BOOK KEYS NAME: opens BOOK, presses KEYS, takes a shot, ends the viewer.
  read_book() {
    '$work/app/folvane' -qwindowgeometry 1280x900+0+0 \"\$1\" &
    sleep 3
    [ -n \"\$2\" ] && xdotool key --delay 250 \$2
    sleep 1
    shot \$3
    kill -TERM %1; wait %1 || true
  }
  read_book '$work/home/Lib/A' 'Next Next Next Next Down' 1-A-left
  read_book '$work/home/Lib/B.cbz' 'Next Next Next Next Next Next Next' 2-B-left
  read_book '$work/home/Lib/A' '' 3-A-again
  read_book '$work/home/Lib/B.cbz' '' 4-B-again
"
compare -metric AE "$out/1-A-left.png" "$out/3-A-again.png" null: 2>&1 | sed 's/^/A left and again, pixels that differ: /'; echo
compare -metric AE "$out/2-B-left.png" "$out/4-B-again.png" null: 2>&1 | sed 's/^/B left and again, pixels that differ: /'; echo
echo "screenshots in $out"
