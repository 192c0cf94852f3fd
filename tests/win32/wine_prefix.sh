#!/bin/sh
# The Wine prefix of the Win32 tests: made once (headless), then a wineserver kept up while
# the tests run, so each program starts warm.
# Usage: wine_prefix.sh start|stop <prefix folder>
set -eu
export WINEPREFIX="$2" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
case "$1" in
  start)
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      mkdir -p "$WINEPREFIX"
      # Without the 32-bit half Wine reports a missing syswow64 program; the 64-bit prefix
      # is complete all the same.
      wineboot --init || true
      # The registry files are written when the server of the boot ends.
      wineserver -w
    fi
    # Kept up, so each test program starts warm; one already up for this prefix is fine.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    wineserver -k || true
    ;;
esac
