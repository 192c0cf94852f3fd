#!/usr/bin/env bash
# Configures and builds Kordal in ./build (tests and benchmarks included).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${KORDAL_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
jobs="${KORDAL_JOBS:-$(nproc)}"
cmake --build "$build" --parallel "$jobs"
