#!/usr/bin/env bash
# Builds the program and starts it on the sample installation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/tarbo/tarbo"
