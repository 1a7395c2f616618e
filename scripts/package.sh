#!/usr/bin/env bash
# Builds the Debian package from the install rules: build/package/tarbo_<version>_<arch>.deb.
# Install it with `sudo apt install ./build/package/tarbo_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cpack --config "$root/build/CPackConfig.cmake" -B "$root/build/package" >/dev/null
ls "$root"/build/package/*.deb
