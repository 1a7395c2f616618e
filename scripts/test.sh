#!/usr/bin/env bash
# Builds everything and runs every test. Tests that need real windows get a
# private X server, started here and stopped on the way out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

# The code keeps the one style that .clang-format describes.
find "$root/src" "$root/plugins" "$root/tests" "$root/tools" \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror

. "$root/scripts/private_display.sh"
start_private_display

cd "$root/build"
ctest --output-on-failure "$@"
