#!/usr/bin/env bash
# The window in German and in Japanese, and on a dark theme, under Xvfb:
# each with a menu open, and the Bookmarks dialog in German. Screenshots land in OUT (default: locale-shots/ here).
# A Japanese font is installed for the Japanese window (fonts-ipafont-gothic).
set -euo pipefail
bash "$(dirname "$0")/install-deps.sh" fonts-ipafont-gothic
source "$(dirname "$0")/demo-common.sh"
out="${1:-$here/locale-shots}"
mkdir -p "$out"
for i in 1 2 3; do page "Lib/Vol 1" "p$i" "#$(printf '%02x' $((80 + i * 40)))c0e0" 800x1200; done
printf '[displaysetting]\r\nfit_scr=1\r\n' > "$work/app/config.ini"
cat > "$work/dark.qss" <<'QSS'
QWidget { background-color: #262626; color: #e8e8e8; }
QMenu::item:selected, QMenuBar::item:selected { background-color: #3d6fb4; }
QToolBar { border: none; }
QSS

# run NAME MENU-KEY [ENV...] [-- ARGS...]: a screenshot of the window, then of its menu.
run() {
  local name=$1 key=$2
  shift 2
  xvfb-run -a -s '-screen 0 1280x900x24' env "$@" bash -c "
    set -e
    '$work/app/folvane' -qwindowgeometry 1280x900+0+0 \${FOLVANE_ARGS:-} '$work/Lib/Vol 1' &
    sleep 3
    xdotool search --sync --onlyvisible --name ' - folvane' windowfocus --sync
    import -window root '$out/$name-window.png'
    xdotool key $key; sleep 0.7
    import -window root '$out/$name-menu.png'
    xdotool key Escape Escape; sleep 0.3
    if [ -n \"\${DIALOG_KEYS:-}\" ]; then
      xdotool search --onlyvisible --name ' - folvane' windowfocus --sync
      xdotool key \$DIALOG_KEYS; sleep 1
      import -window root '$out/$name-dialog.png'
    fi
    kill %1; wait || true
  "
}
run de alt+a LANGUAGE= LC_ALL= LANG=de_DE.UTF-8 DIALOG_KEYS="alt+g z"
run ja alt+v LANGUAGE= LC_ALL= LANG=ja_JP.UTF-8
run dark alt+v LANG=en_US.UTF-8 QT_STYLE_OVERRIDE=Fusion FOLVANE_ARGS="-stylesheet $work/dark.qss"
ls "$out"
