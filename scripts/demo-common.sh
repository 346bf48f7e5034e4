# Shared by the demo scripts: builds the viewer, makes a private copy with
# its own config.ini in $work/app, and draws pages. Sourced, not run.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target folvane >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/app" "$work/config"
cp "$here/build/folvane" "$work/app/folvane"
cp -R "$here/build/lib" "$work/app/" # the resize module, where the copy looks for it
export XDG_CONFIG_HOME="$work/config"

# page FOLDER NAME COLOUR [WIDTHxHEIGHT]: a page in its colour, its name written large.
page() {
  mkdir -p "$work/$1"
  convert -size "${4:-800x1500}" "xc:$3" -fill black \
    -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 120 -gravity center \
    -annotate +0-500 "$2" -annotate +0+0 "$2" -annotate +0+500 "$2" "$work/$1/$2.png"
}
