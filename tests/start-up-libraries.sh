#!/usr/bin/env bash
# The program starts without the more-format and PDF libraries (they and
# the AV1 decoders, network module, Kerberos and OpenJPEG they pull in cost
# every start-up their loading); each module given after the program links
# some of them.
set -euo pipefail
program=$1
shift
libraries='lib(avif|jxl|webp|dav1d|aom|hwy|Qt6Pdf|Qt6Network|krb5|openjp2)\.'
# Read whole first: grep -q ending early would fail the pipe.
at_start=$(ldd "$program")
if grep -E "$libraries" <<<"$at_start"; then
  echo "$program loads the libraries above at start-up"
  exit 1
fi
for module in "$@"; do
  in_module=$(ldd "$module")
  if ! grep -Eq "$libraries" <<<"$in_module"; then
    echo "$module links none of the libraries it stands for"
    exit 1
  fi
done
echo "start-up loads $(wc -l <<<"$at_start") libraries, none of the more formats' or PDF's"
