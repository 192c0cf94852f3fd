#!/bin/sh
# Runs a Windows program under Wine and prints its output. Wine's own helper processes started
# on the way keep a temporary file open, not CTest's pipe, so the test ends with the program.
# Usage: run_wine.sh <wine> <program.exe> [arguments...]
set -u
wine="$1"
shift
out=$(mktemp)
"$wine" "$@" >"$out" 2>&1 </dev/null
code=$?
cat "$out"
rm -f "$out"
exit $code
