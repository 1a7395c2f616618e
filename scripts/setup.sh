#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Quiet, and quick, when nothing is missing.
set -euo pipefail

packages=(
    cmake g++ make clang-format
    qt6-base-dev qt6-base-private-dev qt6-translations-l10n
    fonts-liberation2
    libreoffice-calc libreoffice-gtk3 libreoffice-dev
    xvfb xauth xdotool x11-utils libxcb1-dev libx11-dev
    libchm-dev
    desktop-file-utils appstream dpkg-dev file
    debhelper lintian help2man locales devscripts # the manual page, the Debian package (scripts/package.sh)
    orca at-spi2-core dbus python3-pyatspi
    qt6-base-dev-tools dbus-daemon dbus-bin libglib2.0-bin # the desktop's search: its adaptors, its tests' bus and gdbus
    openbox # the office benchmark's window manager
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
