#!/usr/bin/env bash
# `cmake --install` puts the program, its desktop entry, icons, metainfo,
# manual page, licence and change log where the desktop, man and Debian expect
# them.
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
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$icon" ] || fail "$icon is missing"
    kind=$(file -b "$icon")
    [[ $kind == "PNG image data, $size x $size,"* ]] || fail "$icon is not a $size px PNG: $kind"
done
gzip -t "$prefix/share/man/man1/dolmi.1.gz"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$prefix/share/doc/dolmi/copyright" || fail "share/doc/dolmi/copyright is not in the machine-readable format"
gzip -t "$prefix/share/doc/dolmi/changelog.gz"
gzip -dc "$prefix/share/doc/dolmi/changelog.gz" >"$prefix/changelog"
[ "$(dpkg-parsechangelog -l "$prefix/changelog" -S Version)" = 1.0.0.1 ] ||
    fail "the change log's latest entry is not version 1.0.0.1"
page=$(MANWIDTH=80 man -l "$prefix/share/man/man1/dolmi.1.gz" 2>/dev/null) || true
grep -q '^NAME' <<<"$page" || fail "the installed manual page does not format"
