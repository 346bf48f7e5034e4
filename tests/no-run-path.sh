#!/usr/bin/env bash
# Fails when a program given carries a run path (RPATH or RUNPATH): the
# programs need none, and an empty entry in one, as CMake pads them with,
# makes the loader search the working folder for libraries.
set -euo pipefail
status=0
for program in "$@"; do
  if readelf -d "$program" | grep -Eq '\((RPATH|RUNPATH)\)'; then
    echo "$program carries a run path: $(readelf -d "$program" | grep -E 'RPATH|RUNPATH')"
    status=1
  fi
done
exit $status
