#!/usr/bin/env bash
# Compiles the help files that the help viewer's tests read, from the sources
# beside this script, and leaves each .chm here (commit them: building needs no
# help compiler). Sources are kept in UTF-8; each file is compiled with its
# texts in the code page of the language it declares, as on Windows, except
# the pages named as kept, which declare their own charset.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

. "$here/../../tools/help/ensure_chmcmd.sh"
ensure_chmcmd

# compile <name> <code page> [page kept as it is...]
compile() {
    local name=$1 code_page=$2
    shift 2
    local work
    work=$(mktemp -d)
    cp "$here/$name"/* "$work/"
    for file in "$work"/*.htm "$work"/*.hhc "$work"/*.hhk "$work"/*.hhp; do
        [ -e "$file" ] || continue
        case " $* " in *" $(basename "$file") "*) continue ;; esac
        iconv -f UTF-8 -t "$code_page" "$file" >"$file.converted"
        mv "$file.converted" "$file"
    done
    (cd "$work" && chmcmd --verbosity 1 "$name.hhp" >chmcmd.log 2>&1) || { cat "$work/chmcmd.log"; rm -rf "$work"; exit 1; }
    cp "$work/$name.chm" "$here/$name.chm"
    rm -rf "$work"
}

compile acentos WINDOWS-1252
compile sin_inicio WINDOWS-1251 primera.htm
