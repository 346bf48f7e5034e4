#!/usr/bin/env bash
# Runs a viewer (the command after OUT); when told to end (TERM), appends its
# peak resident memory (VmHWM, MiB) to OUT first, then ends it.
# Usage: bash bench/peak.sh OUT COMMAND [ARGS...]
out=$1; shift
"$@" & pid=$!
trap 'awk "/VmHWM/ {print int(\$2 / 1024)}" /proc/$pid/status >> "$out"; kill -TERM $pid' TERM
wait $pid || true
wait $pid || true
