#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there: the
# desktop entry and the AppStream metadata validate, the icons at each size,
# the gzipped manual page and changelog, the README, the copyright and the
# modules are in place, and the installed program answers --version,
# opens a folder under the offscreen platform and keeps its settings per user.
# Usage: installed.sh BUILD_FOLDER
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
desktop=$(ls "$prefix"/share/applications/*.desktop)
id=$(basename "$desktop" .desktop)
desktop-file-validate "$desktop"
appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/$id.metainfo.xml"
grep -qx "Exec=folvane %f" "$desktop" || fail "Exec line"
grep -q "^MimeType=.*inode/directory;" "$desktop" || fail "MimeType line"
grep -qx "Icon=$id" "$desktop" || fail "Icon line"
for f in bin/folvane share/man/man1/folvane.1.gz share/doc/folvane/README.md \
         share/doc/folvane/copyright share/doc/folvane/changelog.Debian.gz \
         "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
gzip -t "$prefix/share/man/man1/folvane.1.gz" "$prefix/share/doc/folvane/changelog.Debian.gz" || fail "gzip"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/folvane/copyright" || fail "copyright format"
# Each bitmap icon's PNG header gives its own size, width and height.
for size in 16 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$png" ] || fail "$size px icon is not installed"
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
  [ "$w $h" = "$size $size" ] || fail "$size px icon is $w x $h"
done
# The modules beside bin/, and no run path on any (see no-run-path.sh).
modules=()
for name in libfolvane_viewer.so libfolvane_resize.so libfolvane_formats.so libfolvane_print.so \
            libfolvane_archive.so libfolvane_places.so folvane-pdf; do
  module=$(find "$prefix" -name "$name")
  [ -n "$module" ] && [ "$(dirname "$(dirname "$module")")" != "$prefix" ] || fail "$name: '$module'"
  modules+=("$module")
done
[ -x "$(dirname "${modules[0]}")/folvane-pdf" ] || fail "the PDF child is not beside the modules"
bash "$(dirname "$0")/no-run-path.sh" "$prefix/bin/folvane" "${modules[@]}"
man=$(zcat "$prefix/share/man/man1/folvane.1.gz")
grep -q '^\.TH FOLVANE 1 .*"folvane [0-9]' <<< "$man" || fail "manual page header"
grep -q 'config\.ini' <<< "$man" || fail "manual page files"
grep -q 'A PDF file' <<< "$man" || fail "manual page PDF books"

version=$("$prefix/bin/folvane" --version)
[[ $version == "folvane "[0-9]* ]] || fail "--version printed: $version"

# Opens a folder; SIGTERM stores the position, in the per-user folder.
mkdir -p "$work/book" "$work/home" "$work/config"
convert -size 40x30 xc:red "$work/book/p1.png"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=offscreen
settings="$XDG_CONFIG_HOME/Local AppWizard-Generated Applications/folvane"
"$prefix/bin/folvane" "$work/book" & pid=$!
# The settings folder appears once the signal handlers are in place.
for _ in $(seq 100); do [ -d "$settings" ] && break; sleep 0.1; done
[ -d "$settings" ] || fail "no per-user settings folder"
sleep 0.5
kill -TERM "$pid"
wait "$pid" || fail "exit status $?"
pid=
grep -q "^currentimgpath=$work/book/p1.png" "$settings/config.ini" || fail "position not stored"
[ ! -e "$prefix/bin/config.ini" ] || fail "settings written next to the installed program"

# The same while start-up shows a message (a folder path too long to scan):
# the signal ends the box and the program, and the position is stored.
long="$work/lib/$(printf 'x%.0s' {1..200})/$(printf 'y%.0s' {1..100})"
mkdir -p "$long" "$work/lib/zz"
convert -size 40x30 xc:blue "$work/lib/zz/p1.png"
"$prefix/bin/folvane" "$work/lib" & pid=$!
sleep 1.5
kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running 5 s after SIGTERM over a start-up message"
wait "$pid" || fail "exit status $? after SIGTERM over a start-up message"
pid=
grep -q "^currentimgpath=$work/lib/zz/p1.png" "$settings/config.ini" ||
  fail "position not stored after SIGTERM over a start-up message"
echo "installed application: OK ($id, $version)"
