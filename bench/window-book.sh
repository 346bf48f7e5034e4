# Sourced by the window benches: builds folvane and the probe, and makes a
# work folder ($work, removed at exit) with a copy of folvane (FOLVANE: another
# build to measure) fitting pages to the width (FOLVANE_INI: more lines for its
# settings, e.g. ReadAheadMB=0), and a book of A4 JPEG scans
# (noise, the last one of $1 pages paper-toned when $2 is "paper").
# Needs $here, the repository.
window_book() {
  local pages=$1 last=$2 i tone
  bash "$here/scripts/install-deps.sh"
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$here/build" --target folvane folvane_startup_probe >/dev/null
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/book" "$work/app" "$work/config"
  for i in $(seq -w 1 "$pages"); do
    tone='#6a7888'
    [ "$last" = paper ] && [ "$((10#$i))" -eq "$pages" ] && tone='#e8dcc0'
    convert -size 2480x3508 xc:"$tone" -attenuate 0.3 +noise Gaussian -quality 90 "$work/book/page$i.jpg"
  done
  cp "${FOLVANE:-$here/build/folvane}" "$work/app/folvane"
  cp -R "$here/build/lib" "$work/app/"
  printf '[displaysetting]\nfit_w=1\n%s\n' "${FOLVANE_INI:-}" > "$work/app/config.ini"
  export XDG_CONFIG_HOME="$work/config"
}
