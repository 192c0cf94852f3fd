#!/bin/sh
# Runs a command on a private D-Bus session bus with an unlocked gnome-keyring Secret Service
# (headless; the keyring lives in a temporary HOME that is removed afterwards).
# Usage: run_with_keyring.sh <program> [arguments...]
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/kordal-keyring-XXXXXX")
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime"
export KORDAL_EXPECT_SECRET_SERVICE=1
# An empty password makes the daemon prompt (which needs a display) before it creates the login
# keyring, so the throwaway keyring gets a random one.
KORDAL_KEYRING_PASSWORD=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export KORDAL_KEYRING_PASSWORD
dbus-run-session -- sh -c '
  printf "%s" "$KORDAL_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  unset KORDAL_KEYRING_PASSWORD
  exec "$@"' sh "$@"
