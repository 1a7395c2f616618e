#!/usr/bin/env bash
# make_fixtures.sh [name...]
#
# Compiles the help files that the help viewer's tests read (all, or those
# named), from the sources beside this script, and leaves each .chm here
# (commit them: building needs no help compiler). Sources are kept in UTF-8; each file is compiled with its
# texts in the code page of the language it declares, as on Windows, except
# the pages named as kept, which declare their own charset.
#
# chmlib_divides_by_zero.chm is not compiled here and is kept as it is: a file
# that once crashed chmlib. It is acentos.chm with its LZXC compression control
# data set to version 2 (sizes in 32 KiB) and a window size of 0x20000, so
# 2^32 bytes, which chmlib's check turns into 0 before it divides by half of it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
only=("$@")

. "$here/../../tools/help/ensure_chmcmd.sh"
ensure_chmcmd

# Three hundred pages more, so that the file's directory takes several
# chunks: chmlib's enumeration then lists only the pages named last, and the
# pages of the sources (named before "relleno") are missed.
add_filler_pages() {
    local work=$1 n
    for ((n = 0; n < 300; n++)); do
        printf '<html><head><title>Relleno %d</title></head><body><p>Página de relleno %d.</p></body></html>\n' \
            "$n" "$n" >"$work/relleno$n.htm"
        printf 'relleno%d.htm\n' "$n" >>"$work/enumeracion.hhp"
    done
}

# compile <name> <code page> [page kept as it is...]
compile() {
    local name=$1 code_page=$2
    shift 2
    [ ${#only[@]} -eq 0 ] || [[ " ${only[*]} " == *" $name "* ]] || return 0
    local work
    work=$(mktemp -d)
    cp -r "$here/$name"/. "$work/"
    [ "$name" != enumeracion ] || add_filler_pages "$work"
    while IFS= read -r -d '' file; do
        case " $* " in *" $(basename "$file") "*) continue ;; esac
        iconv -f UTF-8 -t "$code_page" "$file" >"$file.converted"
        mv "$file.converted" "$file"
    done < <(find "$work" -type f \( -name '*.htm' -o -name '*.html' -o -name '*.hhc' -o -name '*.hhk' -o -name '*.hhp' \) -print0)
    (cd "$work" && chmcmd --verbosity 1 "$name.hhp" >chmcmd.log 2>&1) || { cat "$work/chmcmd.log"; rm -rf "$work"; exit 1; }
    cp "$work/$name.chm" "$here/$name.chm"
    rm -rf "$work"
}

compile acentos WINDOWS-1252
compile sin_inicio WINDOWS-1251 primera.htm
# Pages for Buscar: accents, capitals, phrases, references, scripts, a page in
# UTF-8 among pages in windows-1252; and the file's own full-text index, which
# splits words at their accents.
compile busqueda WINDOWS-1252 utf8.htm
# Shaped as the files of the most common help compiler: pages in folders,
# named with spaces, linked with backslashes, "%20" and in other letter case,
# and the contents in a folder of its own, named relative to it. (chmcmd
# leaves a contents file in a folder out of #SYSTEM, so the viewer finds it
# among the stored files.)
compile documentos WINDOWS-1252
# No contents, an index, and pages that chmlib's enumeration misses: one
# named by the index only, two reached only by links.
compile enumeracion WINDOWS-1252
# Pages in colours of their own, in a style sheet and in the attributes of
# their body, beside a page that gives none.
compile colores WINDOWS-1252
