#!/usr/bin/env bash
# Takes the README's screenshots from the real program on a private X server,
# with a home folder of its own (a fresh office profile, no user's copies):
#   docs/splash.png   the splash at start
#   docs/indice.png   the index view with a topic's description
#   docs/libro.png    that topic's workbook open in Calc
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs="$root/docs"
"$root/scripts/setup.sh"
if ! command -v import >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends imagemagick >/dev/null
fi
"$root/scripts/build.sh"

. "$root/scripts/private_display.sh"
start_private_display
home=$(mktemp -d)
program=""

# The program, the office it started (known by the home folder it was given)
# and the X server end with the script, whatever happened.
finish() {
    [ -n "$program" ] && kill "$program" 2>/dev/null
    for process in $(pgrep soffice || true); do
        tr '\0' '\n' <"/proc/$process/environ" 2>/dev/null | grep -qx "HOME=$home" && kill -9 "$process"
    done
    kill "$private_display_pid" 2>/dev/null
    rm -rf "$home"
}
trap finish EXIT

# The id of the visible top-level window titled exactly $1, waited for up to
# $2 seconds.
window() {
    local pattern deadline=$((SECONDS + $2)) id
    pattern="^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
    while [ $SECONDS -lt $deadline ]; do
        id=$(xdotool search --maxdepth 1 --onlyvisible --name "$pattern" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return; }
        sleep 0.3
    done
    echo "No window \"$1\" came within $2 s" >&2
    return 1
}

# Types keys (xdotool names) into a window.
keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" key --delay 150 "$@"
}

# Saves what a window shows, once it has had time to draw itself.
shot() {
    sleep "$2"
    import -window "$1" "$docs/$3"
    echo "$docs/$3"
}

mkdir -p "$docs"
HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= "$root/build/tarbo/tarbo" >/dev/null 2>&1 &
program=$!

splash=$(window "Form1" 30)
shot "$splash" 1 splash.png
keys "$splash" Return
keys "$(window "TARBO Ed. Corporativas" 30)" Return

# The index view, through Buscar tema: the topic found, its description shown.
main=$(window "TARBO - Manual de Diseño y Cálculo Estructural" 120)
keys "$main" ctrl+f
find=$(window "Buscar tema" 10)
xdotool windowfocus --sync "$find" type --delay 80 "flexion de vigas"
keys "$find" Return
shot "$main" 1 indice.png

# The same topic opened (Ctrl+Enter in Buscar tema), as Abrir does.
keys "$main" ctrl+f
keys "$(window "Buscar tema" 10)" ctrl+Return
book=$(window "TARBO - 3150FLVI.xls" 120)
shot "$book" 3 libro.png

keys "$main" alt+a s
keys "$(window "SALIR" 10)" Return
for _ in $(seq 60); do kill -0 "$program" 2>/dev/null || break; sleep 0.5; done
