#!/usr/bin/env bash
# Configures and builds Kordal in ./build (tests and benchmarks included).
# KORDAL_SANITIZE=1: an AddressSanitizer/UndefinedBehaviorSanitizer build in ./build-sanitize.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
sanitize="${KORDAL_SANITIZE:-0}"
if [ "$sanitize" = 1 ]; then
  build="${KORDAL_BUILD_DIR:-$root/build-sanitize}"
  configure=(-DKORDAL_SANITIZE=ON)
else
  build="${KORDAL_BUILD_DIR:-$root/build}"
  configure=()
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}"
fi
# A folder keeps the kind it was configured with, so sanitized and plain objects never mix.
configured=0
if grep -q '^KORDAL_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null; then configured=1; fi
if [ "$configured" != "$sanitize" ]; then
  echo "$build was configured with KORDAL_SANITIZE=$configured; use another KORDAL_BUILD_DIR" >&2
  exit 1
fi
jobs="${KORDAL_JOBS:-$(nproc)}"
cmake --build "$build" --parallel "$jobs"
