#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own, with dpkg-buildpackage
# and debhelper (debian/), from a copy of the source as it is checked out:
# build/package/tarbo_<version>_<arch>.deb, or into the folder given.
# Install it with `sudo apt install ./build/package/tarbo_*.deb`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/build/package}")
"$root/scripts/setup.sh"

# dpkg-buildpackage builds in the source folder and writes beside it: a copy
# keeps both out of the checkout.
work=$(mktemp -d "${TMPDIR:-/tmp}/tarbo-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/tarbo"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Changes not yet committed included, what git ignores (build trees) not.
    (cd "$root" && git ls-files -z --cached --others --exclude-standard |
        tar --null --files-from=- --ignore-failed-read -cf -) | tar -xf - -C "$work/tarbo"
else
    tar -C "$root" --exclude=./build --exclude='./build-*' -cf - . | tar -xf - -C "$work/tarbo"
fi

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$work/tarbo" && dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 || {
    tail -n 40 "$work/build.log" >&2
    exit 1
}
mkdir -p "$output"
rm -f "$output"/tarbo*_*.deb "$output"/tarbo_*.buildinfo "$output"/tarbo_*.changes
mv "$work"/*.deb "$work"/*.buildinfo "$work"/*.changes "$output"
ls "$output"/tarbo_*.deb
