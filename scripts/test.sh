#!/usr/bin/env bash
# Installs what is missing, builds Kordal with its tests, and runs every test.
# KORDAL_SANITIZE=1: the same over an AddressSanitizer/UndefinedBehaviorSanitizer build in
# ./build-sanitize (see scripts/build.sh); the first report fails the test that made it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
timeout=600
if [ "${KORDAL_SANITIZE:-0}" = 1 ]; then
  export KORDAL_BUILD_DIR="${KORDAL_BUILD_DIR:-$root/build-sanitize}"
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/leak.supp:print_suppressions=0}"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/scripts/sanitize.supp}"
  timeout=1800
fi
"$root/scripts/build.sh"
build="${KORDAL_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure --parallel "${KORDAL_JOBS:-$(nproc)}" --timeout "$timeout"
