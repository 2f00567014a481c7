#!/usr/bin/env bash
# Installs the Debian packages the project needs. Quiet and quick when they are all there.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-httpserver-dev
    qtkeychain-qt6-dev qcoro-qt6-dev
    libgtest-dev libbenchmark-dev
    libsecret-1-0 gnome-keyring dbus-daemon xvfb xauth
    fontconfig fonts-inter fonts-material-design-icons-iconfont fonts-noto-color-emoji
    tzdata clang ccache
    desktop-file-utils appstream dpkg-dev file systemd
    qt6-translations-l10n
    libxcb1-dev at-spi2-core python3-pyatspi lintian
    libcanberra0 sound-theme-freedesktop
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
