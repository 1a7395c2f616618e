#!/usr/bin/env bash
# Compiles the sample installation's help, data/TARBO.chm, from the pages in
# tools/help/tarbo/. Not part of the build: run it after changing a page and
# commit what it writes.
#
# Each page is kept here as the body of its text, in UTF-8, beginning with its
# <h1> heading; this script gives every page the same head (its title is the
# heading, the charset, the style sheet) and foot. Like help written on Windows,
# the compiled file holds the texts in the Western Windows code page (the
# language it declares is Spanish), and the pages say so in their <meta>
# charset.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source_dir="$root/tools/help/tarbo"

. "$root/tools/help/ensure_chmcmd.sh"
ensure_chmcmd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for body in "$source_dir"/*.htm; do
    title=$(sed -n '1s:.*<h1>\(.*\)</h1>.*:\1:p' "$body")
    [ -n "$title" ] || { echo "$body does not begin with its <h1> heading" >&2; exit 1; }
    {
        echo '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">'
        echo '<html><head>'
        echo '<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">'
        echo '<link rel="stylesheet" type="text/css" href="estilo.css">'
        echo "<title>$title</title>"
        echo '</head><body>'
        cat "$body"
        echo '<p class="pie">TARBO - Manual de Diseño y Cálculo Estructural. <a href="bienvenida.htm">Volver al principio</a></p>'
        echo '</body></html>'
    } | iconv -f UTF-8 -t WINDOWS-1252 >"$work/$(basename "$body")"
done
for file in "$source_dir"/*.hhc "$source_dir"/*.hhk "$source_dir"/*.hhp; do
    iconv -f UTF-8 -t WINDOWS-1252 "$file" >"$work/$(basename "$file")"
done
cp "$source_dir/estilo.css" "$work/"
mkdir "$work/imagenes"
cp "$root/data/Imagenes/EstructuraA.jpg" "$work/imagenes/estructura.jpg"

(cd "$work" && chmcmd --verbosity 1 tarbo.hhp >"$work/chmcmd.log" 2>&1) || { cat "$work/chmcmd.log"; exit 1; }
cp "$work/TARBO.chm" "$root/data/TARBO.chm"
echo "Wrote $root/data/TARBO.chm"
