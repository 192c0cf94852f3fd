#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running, testing and benchmarking Kordal need.
# Skips what is already installed; reaches only the Debian package registry.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build pkg-config ccache git mold clang-format
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-image-formats-plugins
  libgl-dev libxkbcommon-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  libsqlite3-dev nlohmann-json3-dev libcpp-httplib-dev
  libqrencode-dev libzbar-dev libcups2-dev zlib1g-dev cups-daemon cups-client
  libgtest-dev libgmock-dev googletest libbenchmark-dev poppler-utils
  fonts-inter fonts-noto-core fonts-noto-color-emoji
  gnome-keyring dbus dbus-x11 libsecret-tools
  libcanberra-dev sound-theme-freedesktop
  libxcb1-dev xvfb xauth
  g++-mingw-w64-x86-64-posix wine wine64
  stress-ng qt6-pdf-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
