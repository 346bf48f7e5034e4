#!/usr/bin/env bash
# Builds the Debian package and shows what it holds and depends on.
# With --lintian it checks the package with lintian instead, and fails on
# any error or warning (the test command runs it so).
# With --install-check (needs root or sudo; best in a throwaway machine or
# container) it also installs the package with apt, runs it, removes it
# again and checks that nothing of it is left.
# Usage: bash scripts/package-deb.sh [--lintian | --install-check]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

build=$here/build-deb
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DFOLVANE_BUILD_TESTS=OFF -DFOLVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && rm -f folvane_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/folvane_*.deb)
if [ "${1:-}" = --lintian ]; then
  if ! command -v lintian >/dev/null; then
    echo "== lintian is not installed (scripts/install-deps.sh installs it): the package is not checked"
    exit 0
  fi
  echo "== lintian $(basename "$deb")"
  status=0
  found=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1) || status=$?
  # Running as root is only noted, not a finding.
  grep -v '^running with root privileges' <<< "$found" || true
  [ $status -eq 0 ] && echo "no error, no warning"
  exit $status
fi
echo "== $deb ($(du -h "$deb" | cut -f1))"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"

if [ "${1:-}" = --install-check ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq "$deb" >/dev/null
  folvane --version
  QT_QPA_PLATFORM=offscreen timeout -s TERM 3 folvane "$here/resources/icons" || [ $? -eq 124 ]
  listed=$(dpkg -L folvane | grep -v '/$' || true)
  "${sudo_cmd[@]}" apt-get remove --purge -y -qq folvane >/dev/null
  left=0
  while read -r f; do
    [ -n "$f" ] && [ -e "$f" ] && [ ! -d "$f" ] && { echo "left behind: $f"; left=1; }
  done <<< "$listed"
  [ $left -eq 0 ] && echo "installed, ran and removed cleanly"
fi
