#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a plain build, then
# under AddressSanitizer with UndefinedBehaviorSanitizer, then under
# ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() { # build-folder label [cmake options...]
  local dir=$1 label=$2
  shift 2
  echo "== $label =="
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The plain build also builds the benchmarks (never run here), so that they
# keep compiling.
run_suite build "plain build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLVANE_BUILD_BENCH=ON
# Qt keeps some allocations until exit: leak reports would be its own.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build-asan "AddressSanitizer + UndefinedBehaviorSanitizer" \
  -DCMAKE_BUILD_TYPE=Debug -DFOLVANE_SANITIZE=address,undefined -DFOLVANE_BUILD_BENCH=OFF
# The prefetch worker shares the slots and the image list with the UI thread.
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp \
  run_suite build-tsan "ThreadSanitizer" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLVANE_SANITIZE=thread -DFOLVANE_BUILD_BENCH=OFF
# The Debian package as a maintainer would check it: lintian, no error and
# no warning.
bash scripts/package-deb.sh --lintian
