#!/usr/bin/env bash
# Times a second start's hand-over to the program that runs: `tarbo vigas`
# from its start to its end (the running program shows Buscar tema with the
# words), beside the desktop's own call of the same request to the running
# program (gdbus call, ActivateAction buscar-tema), measured in the same run,
# on an X server and a session bus of its own. Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
rounds=${ROUNDS:-20}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target tarbo sample_installation -j2 >/dev/null

. "$root/scripts/private_display.sh"
start_private_display
work=$(mktemp -d)
mkdir "$work/home"
program_pid=""
bus_pid=""
finish() {
    [ -z "$program_pid" ] || { kill "$program_pid" 2>/dev/null; wait "$program_pid" 2>/dev/null || true; }
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
    kill "$private_display_pid" 2>/dev/null && wait "$private_display_pid" 2>/dev/null
    true
}
trap finish EXIT

export HOME="$work/home" QT_QPA_PLATFORM=xcb
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME
DBUS_SESSION_BUS_ADDRESS=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS
bus_pid=$(cat "$work/bus.pid")

"$build/tarbo/tarbo" --buscar >/dev/null 2>&1 &
program_pid=$!
owned() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner example.tarbo.Tarbo 2>/dev/null | grep -q true
}
for _ in $(seq 300); do owned && break; sleep 0.1; done
owned || { echo "The program did not take its name on the bus" >&2; exit 1; }
sleep 2 # its office and windows settle

now_ms() { echo $(( $(date +%s%N) / 1000 )); }
second=()
peer=()
for i in $(seq "$rounds"); do
    start=$(now_ms)
    "$build/tarbo/tarbo" "vigas $i" >/dev/null 2>&1
    second+=($(( $(now_ms) - start )))
    start=$(now_ms)
    gdbus call --session --dest example.tarbo.Tarbo --object-path /example/tarbo/Tarbo \
        --method org.freedesktop.Application.ActivateAction buscar-tema "[<'vigas $i'>]" "{}" >/dev/null
    peer+=($(( $(now_ms) - start )))
done

figures() {
    sort -n | awk '{ t[NR] = $1 / 1000 } END { printf "median %6.1f ms, worst %6.1f ms", t[int((NR + 1) / 2)], t[NR] }'
}
echo "Hand-over of a second start to the running program, $rounds rounds (target: the second start ends within 300 ms)"
printf '  tarbo vigas, start to end:        %s\n' "$(printf '%s\n' "${second[@]}" | figures)"
printf '  gdbus call of the same, peer:     %s\n' "$(printf '%s\n' "${peer[@]}" | figures)"
