#!/usr/bin/env bash
# Times the help window opening a large help file (hundreds of pages, a contents
# tree of thousands of entries, a keyword index) beside chmlib reading every
# object of the same file, and Buscar on it: its index built, off the window's
# thread, and a query beside a naive search that decodes and folds every page.
# Not a test: it prints figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
pages=${BENCH_HELP_PAGES:-600}
sections=${BENCH_HELP_SECTIONS:-6}

"$root/scripts/setup.sh"
. "$root/tools/help/ensure_chmcmd.sh"
ensure_chmcmd
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_help -j"$(nproc)" >/dev/null

# The help file: each page with a few screens of text and a link to the next,
# each in the contents with its sections, and a keyword per page.
work="$build/bench-help"
rm -rf "$work"
mkdir -p "$work/fuentes" "$work/instalacion"
cd "$work/fuentes"
{
    printf '[OPTIONS]\nCompiled file=TARBO.chm\nContents file=contenido.hhc\nIndex file=indice.hhk\n'
    printf 'Default topic=p0.htm\nLanguage=0xc0a\nTitle=Prueba de rendimiento\n\n[FILES]\n'
    for ((p = 0; p < pages; p++)); do printf 'p%d.htm\n' "$p"; done
} >bench.hhp
paragraph="<p>Cálculo de la flexión de vigas y placas, con sus tablas de perfiles, materiales y tolerancias.</p>"
text=$(for ((i = 0; i < 40; i++)); do printf '%s' "$paragraph"; done)
for ((p = 0; p < pages; p++)); do
    {
        printf '<html><head><meta charset="utf-8"><title>Página %d</title></head><body><h1>Página %d</h1>' "$p" "$p"
        for ((s = 0; s < sections; s++)); do printf '<h2><a name="s%d">Sección %d</a></h2>%s' "$s" "$s" "$text"; done
        printf '<p><a href="p%d.htm">Siguiente</a></p></body></html>\n' $(((p + 1) % pages))
    } >"p$p.htm"
done
entry='<LI><OBJECT type="text/sitemap"><param name="Name" value="%s"><param name="Local" value="%s"></OBJECT>\n'
{
    printf '<HTML><BODY><UL>\n'
    for ((p = 0; p < pages; p++)); do
        # shellcheck disable=SC2059
        printf "$entry" "Pagina $p" "p$p.htm"
        printf '<UL>\n'
        # shellcheck disable=SC2059
        for ((s = 0; s < sections; s++)); do printf "$entry" "Seccion $p.$s" "p$p.htm#s$s"; done
        printf '</UL>\n'
    done
    printf '</UL></BODY></HTML>\n'
} >contenido.hhc
{
    printf '<HTML><BODY><UL>\n'
    # shellcheck disable=SC2059
    for ((p = 0; p < pages; p++)); do printf "$entry" "Clave $p" "p$p.htm"; done
    printf '</UL></BODY></HTML>\n'
} >indice.hhk
chmcmd --verbosity 0 bench.hhp >/dev/null
mv TARBO.chm "$work/instalacion/"

echo "made a help file of $pages pages, $(stat -c %s "$work/instalacion/TARBO.chm") bytes compressed"
QT_QPA_PLATFORM=offscreen "$build/tools/help/bench_help" "$work/instalacion"
