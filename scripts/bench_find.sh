#!/usr/bin/env bash
# Times each keystroke of finding a topic by typing: the search alone beside a
# naive search that folds every text afresh, and the whole keystroke in the
# find window. Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_find sample_installation -j2 >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/tools/bench_find" "$build/tarbo"
