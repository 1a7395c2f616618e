#!/usr/bin/env bash
# Times the program as its user sees it, on a private X server, beside the
# office's own work on the same workbooks: Aceptar with an office that is
# slow to start and with a cold one, the first Abrir against later ones and
# later ones against the office's own load, the 58 topics opened one after
# another, the cold path of a user who clicks at once, and the program's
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

# The installation with a corporate edition: no message before the main
# window. An office that starts about five seconds late, as on a slow day.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installation="$work/tarbo"
mkdir -p "$installation"
cp -a "$build/tarbo/." "$installation/"
mkdir -p "$installation/Corporativas"
touch "$installation/Corporativas/TarboEmpresa.exe"
slow_office="$work/soffice-lento"
printf '#!/bin/sh\nsleep 5\nexec %s "$@"\n' "$(command -v soffice)" >"$slow_office"
chmod +x "$slow_office"

. "$root/scripts/private_display.sh"
start_private_display
trap 'rm -rf "$work"; kill "$private_display_pid" 2>/dev/null; true' EXIT

# A new profile's first uses do one-time work, some of it only once the office
# has shown a workbook: a new profile gets one untimed run of everything first,
# as a user's profile has had its first day.
if [ ! -d "$HOME/.config/libreoffice" ]; then
    timeout 120 soffice --headless --terminate_after_init >/dev/null 2>&1 || true
    "$build/tools/office/bench_office" "$installation" "$slow_office" >/dev/null
fi
"$build/tools/office/bench_office" "$installation" "$slow_office"
