#!/usr/bin/env bash
# The desktop entry validates and says what the launcher needs: the names, a
# command that takes one file, the icon and category, the window class, and
# no file type (the program registers none).
set -euo pipefail
entry=$1

desktop-file-validate "$entry"

fail() { echo "$entry: $*" >&2; exit 1; }
value() { sed -n "s/^$1=//p" "$entry"; }

[ "$(value Type)" = Application ] || fail "Type is not Application"
[ "$(value Name)" = Dolmi ] || fail "Name is not Dolmi"
[ "$(value 'Name\[ko\]')" = 돌미 ] || fail "Name[ko] is not 돌미"
[ "$(value Exec)" = "dolmi %f" ] || fail "Exec does not run dolmi with one file"
[ "$(value Icon)" = "$(basename "$entry" .desktop)" ] || fail "Icon is not the entry's id"
[[ "$(value Categories)" == *Graphics\;* ]] || fail "Categories lacks Graphics"
if grep -q '^MimeType=' "$entry"; then fail "declares a file type"; fi
# The window's class (e2e_desktop_entry checks it against the running window).
[ "$(value StartupWMClass)" = dolmi ] || fail "StartupWMClass is not the program's class dolmi"
