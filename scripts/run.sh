#!/usr/bin/env bash
# Installs what is missing, builds Kordal and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${KORDAL_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found. To run without one:  QT_QPA_PLATFORM=offscreen $0"
  exit 1
fi
exec "$build/host/kordal" "$@"
