#!/usr/bin/env bash
# Times the desktop's search: a query in its process beside a naive search,
# and over a private session bus the first answer of a search the bus
# starts for it, a later answer, and the process's resident memory. Not a
# test: it prints figures beside their targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_search_provider tarbo-search-provider sample_installation -j2 >/dev/null
"$build/tools/bench_search_provider" "$build/dbus/session.conf"
