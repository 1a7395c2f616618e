#!/usr/bin/env bash
# Times the program as its user sees it, on a private X server: Aceptar on a
# cold office, the first Abrir against later ones, later ones against the
# office's own load of the same protected workbook (from the click, or the
# office's call, to the workbook's window being mapped), and the program's
# resident memory. Not a test: it prints figures beside their targets.
# Needs LibreOffice (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tarbo bench_office -j"$(nproc)" >/dev/null

# A profile of the bench's own: an office the user keeps open would otherwise
# serve, and "cold" would mean nothing. It is made once beforehand, so that the
# cold figure is a start of the office and not the creation of a profile.
export HOME="$build/bench-home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

# The installation with a corporate edition: no message before the main window.
installation=$(mktemp -d)
trap 'rm -rf "$installation"' EXIT
cp -a "$build/tarbo/." "$installation/"
mkdir -p "$installation/Corporativas"
touch "$installation/Corporativas/TarboEmpresa.exe"

. "$root/scripts/private_display.sh"
start_private_display
trap 'rm -rf "$installation"; kill "$private_display_pid" 2>/dev/null; true' EXIT

# A new profile's first uses do one-time work, some of it only once the office
# has shown a workbook: a new profile gets one untimed run of everything first,
# as a user's profile has had its first day.
if [ ! -d "$HOME/.config/libreoffice" ]; then
    timeout 120 soffice --headless --terminate_after_init >/dev/null 2>&1 || true
    "$build/tools/office/bench_office" "$installation" >/dev/null
fi
"$build/tools/office/bench_office" "$installation"
