#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, icons, metainfo and
# manual page where the desktop and man expect them.
set -euo pipefail
build=$1
id=$2

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "$*" >&2; exit 1; }

[ -x "$prefix/bin/dolmi" ] || fail "bin/dolmi is missing or not executable"
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
for size in 16 32 48; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "$icon is missing"
    file -b "$icon" | grep -q "PNG image data, $size x $size," || fail "$icon is not a $size px PNG: $(file -b "$icon")"
done
gzip -t "$prefix/share/man/man1/dolmi.1.gz"
MANWIDTH=80 man -l "$prefix/share/man/man1/dolmi.1.gz" 2>/dev/null | grep -q '^NAME' ||
    fail "the installed manual page does not format"
