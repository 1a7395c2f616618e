#!/usr/bin/env bash
# Starts the program many times over as a quick user does (Aceptar within a
# tenth of a second of the splash showing, spread from at once to 100 ms; a
# topic's command six seconds later) and prints how many starts ended with
# the workbook shown. On a private X server with a window manager, and a home
# folder of its own whose office profile has had its first day (one untimed
# start first). Not a test.
#
#   scripts/soak_start.sh [-n STARTS] [-l default|gtk3|gen] [-c CORES] [-e]
#
# -n: how many starts (default 50). -l: the office's look; "default" (the
# default) leaves it to the office, as a desktop's user runs it: GTK 3 where
# libreoffice-gtk3 is installed, chosen after a look at the desktop's windows
# that a window going away meanwhile can kill; "gtk3" or "gen" choose it
# through SAL_USE_VCLPLUGIN, as the tests do. -c: run the program and its
# office on these cores only (taskset -c, e.g. 0,1 for a two-core machine).
# -e: with a corporate edition installed, so no message between Aceptar and
# the main window (otherwise it is answered with Return as soon as it shows).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
starts=50 look=default cores="" corporate=""
while getopts "n:l:c:e" option; do
    case $option in
    n) starts=$OPTARG ;;
    l) look=$OPTARG ;;
    c) cores=$OPTARG ;;
    e) corporate=yes ;;
    *) sed -n 's/^#   //p' "$0" >&2; exit 2 ;;
    esac
done
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tarbo soak_start -j"$(nproc)" >/dev/null

# The sample installation, with a corporate edition when asked: no message
# then between Aceptar and the main window.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installation="$work/tarbo"
mkdir -p "$installation" "$work/home"
cp -a "$build/tarbo/." "$installation/"
if [ -n "$corporate" ]; then
    mkdir -p "$installation/Corporativas"
    touch "$installation/Corporativas/TarboEmpresa.exe"
fi

. "$root/scripts/private_display.sh"
start_private_display
trap 'rm -rf "$work"; stop_private_display' EXIT
start_window_manager

export HOME="$work/home" QT_LOGGING_RULES="tarbo.office.debug=true"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR SAL_USE_VCLPLUGIN
[ "$look" = default ] || export SAL_USE_VCLPLUGIN="$look"
pinned=()
[ -z "$cores" ] || pinned=(taskset -c "$cores")
echo "look $look${cores:+, cores $cores}${corporate:+, a corporate edition}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"${pinned[@]}" "$build/tools/office/soak_start" "$installation" 1 >/dev/null || true
status=0
"${pinned[@]}" "$build/tools/office/soak_start" "$installation" "$starts" || status=$?
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
