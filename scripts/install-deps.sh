#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and running folvane need.
# Idempotent: does nothing when everything is already there. Packages named
# as arguments are installed too (scripts/fuzz.sh: clang and libFuzzer).
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev libopencv-core-dev libopencv-imgproc-dev
  # the translations: lupdate and lrelease through CMake, and Qt's own texts
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libturbojpeg0-dev libjpeg62-turbo-dev libarchive-dev libdeflate-dev libavif-dev libjxl-dev libwebp-dev libpng-dev liblcms2-dev libfontconfig-dev pkg-config
  # viewer (TIFF and other formats, the platform plugins, SVG icons)
  qt6-image-formats-plugins qt6-qpa-plugins libqt6svg6 libqt6sql6-sqlite
  # tests and benchmarks (locales: the decimal-comma locale test; a FAT
  # volume for the file moves: mkfs.vfat, mounted through FUSE)
  libgtest-dev libbenchmark-dev locales dosfstools fusefat fuse3
  # validating what is installed: the desktop entry, the AppStream metadata
  # and the Debian package (built by dpkg-dev's tools, checked by lintian)
  desktop-file-utils appstream dpkg-dev lintian
  # the screenshot, reading and start-up scripts: a virtual display, screen grabs, key presses
  xvfb xauth imagemagick xdotool fonts-dejavu-core
  # the archive demo makes its books with bsdtar; 7z makes a book whose
  # names are encrypted, which libarchive cannot write
  libarchive-tools p7zip-full
  # the encoders the format tests make their pages with; qpdf locks a PDF
  # with a password, pdftoppm draws a PDF page to compare sharpness with,
  # img2pdf makes a scanned book of JPEG pages
  webp libavif-bin libjxl-tools qpdf poppler-utils img2pdf
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
