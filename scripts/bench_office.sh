#!/usr/bin/env bash
# Times the link to the office: Create on a cold and on a running office, and
# Open beside the office's own load of the same protected workbook.
# Not a test: it prints figures. Needs LibreOffice (scripts/setup.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_office sample_installation -j"$(nproc)" >/dev/null

# A profile of the bench's own: an office the user keeps open would otherwise
# serve, and "cold" would mean nothing. It is made once beforehand, so that the
# cold figure is a start of the office and not the creation of a profile.
export HOME="$build/bench-home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

if [ -z "${DISPLAY:-}" ]; then
    . "$root/scripts/private_display.sh"
    start_private_display
fi

[ -d "$HOME/.config/libreoffice" ] || timeout 120 soffice --headless --terminate_after_init >/dev/null 2>&1 || true
"$build/tools/office/bench_office" "$build/tarbo"
