#!/usr/bin/env bash
# Times the program as its user sees it, on a private X server with a window
# manager, beside the office's own work on the same workbooks (its visible
# load given the password alone, in an office of its own, as a user who
# opens the workbook in the office gets it): Aceptar with an office that is
# slow to start and with a cold one, Salir while the office starts, Abrir on
# the topic made ready, Abrir right after choosing ten topics in turn, the 58
# topics opened one after another (also with the program and its office on
# two cores, the office's own likewise), the cold path of a user who clicks
# at once, and the program's resident memory; with the office in its GTK 3
# look and in its plain one, each on a used profile and on a profile's first
# start. Not a test: it prints figures beside their targets, and names those
# that miss.
# Needs LibreOffice and a window manager (scripts/setup.sh). With "gtk3" or
# "gen", only the cases of that look; with a word of the scenarios' names
# ("choosing", "two cores"), only those scenarios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tarbo bench_office -j"$(nproc)" >/dev/null

# Profiles of the bench's own, one for each look: an office the user keeps
# open would otherwise serve, and "cold" would mean nothing. Those that have
# had their first day are kept between runs.
profiles="$build/bench-profiles"
mkdir -p "$profiles"
unset XDG_CONFIG_HOME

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
trap 'rm -rf "$work"; stop_private_display' EXIT
start_window_manager

"$build/tools/office/bench_office" "$installation" "$slow_office" "$profiles" "$@"
