#!/usr/bin/env bash
# Installs what is missing, builds Kordal with its tests, and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${KORDAL_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure --parallel "${KORDAL_JOBS:-$(nproc)}" --timeout 600
