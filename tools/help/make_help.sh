#!/usr/bin/env bash
# Compiles the sample installation's help, data/TARBO.chm, from the pages in
# tools/help/tarbo/. Not part of the build: run it after changing a page and
# commit what it writes.
#
# The pages are kept here in UTF-8; like help written on Windows, the compiled
# file holds them in the Western Windows code page (the language it declares is
# Spanish), and the pages say so in their <meta> charset.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source_dir="$root/tools/help/tarbo"

. "$root/tools/help/ensure_chmcmd.sh"
ensure_chmcmd

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for file in "$source_dir"/*.htm "$source_dir"/*.hhc "$source_dir"/*.hhk "$source_dir"/*.hhp; do
    iconv -f UTF-8 -t WINDOWS-1252 "$file" >"$work/$(basename "$file")"
done
cp "$source_dir/estilo.css" "$work/"
mkdir "$work/imagenes"
cp "$root/data/Imagenes/EstructuraA.jpg" "$work/imagenes/estructura.jpg"

(cd "$work" && chmcmd --verbosity 1 tarbo.hhp >"$work/chmcmd.log" 2>&1) || { cat "$work/chmcmd.log"; exit 1; }
cp "$work/TARBO.chm" "$root/data/TARBO.chm"
echo "Wrote $root/data/TARBO.chm"
