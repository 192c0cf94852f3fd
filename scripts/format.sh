#!/usr/bin/env bash
# Formats every tracked C++ file with the project's .clang-format.
# --check: changes nothing and fails, naming the files, when one is not formatted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
formatter="${CLANG_FORMAT:-clang-format}"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if ! command -v "$formatter" >/dev/null; then
  echo "clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if [ "${1:-}" = --check ]; then
  report="$(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -n 40 "$formatter" --dry-run -Werror 2>&1 || true)"
  bad="$(printf '%s\n' "$report" |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)"
  if [ -n "$bad" ]; then
    printf 'Not formatted (run scripts/format.sh):\n' >&2
    printf '  %s\n' $bad >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 "$formatter" -i
