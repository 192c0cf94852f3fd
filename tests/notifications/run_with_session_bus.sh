#!/bin/sh
# Runs a command on a private D-Bus session bus, so tests can own names such as
# org.freedesktop.Notifications without meeting the desktop's own services.
# Usage: run_with_session_bus.sh <program> [arguments...]
set -eu
export KORDAL_PRIVATE_SESSION_BUS=1
exec dbus-run-session -- "$@"
