#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer with an optional path.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target folvane
exec "$here/build/folvane" "$@"
