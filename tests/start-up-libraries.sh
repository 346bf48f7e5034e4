#!/usr/bin/env bash
# The program starts without the more-format libraries (they and the AV1
# decoders they pull in cost every start-up their loading); the module
# given second is where they are.
set -euo pipefail
program=$1 module=$2
libraries='lib(avif|jxl|webp|dav1d|aom|hwy)\.'
# Read whole first: grep -q ending early would fail the pipe.
at_start=$(ldd "$program")
in_module=$(ldd "$module")
if grep -E "$libraries" <<<"$at_start"; then
  echo "$program loads the libraries above at start-up"
  exit 1
fi
if ! grep -Eq "$libraries" <<<"$in_module"; then
  echo "$module links none of the more-format libraries"
  exit 1
fi
echo "start-up loads $(wc -l <<<"$at_start") libraries, none of the more formats"
