#!/usr/bin/env bash
# The desktop's recent files: a file opened on the command line and one
# saved under a new name enter recently-used.xbel (in the test's
# XDG_DATA_HOME) with Dolmi's desktop id, beside the program's own list. A
# damaged list stops neither an open nor a save, and is left as it was.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
xbel="$XDG_DATA_HOME/recently-used.xbel"
e2e_write_points opened 100 100

# Prints what the desktop's list holds for a file: its type, then each
# application that used it as "name exec count", or nothing.
xbel_entry() {
    python3 - "$xbel" "$1" <<'PY'
import pathlib, sys, xml.etree.ElementTree as ET
ns = {"bookmark": "http://www.freedesktop.org/standards/desktop-bookmarks",
      "mime": "http://www.freedesktop.org/standards/shared-mime-info"}
uri = pathlib.Path(sys.argv[2]).as_uri()
for mark in ET.parse(sys.argv[1]).getroot().iterfind("bookmark"):
    if mark.get("href") != uri:
        continue
    for mime in mark.iterfind(".//mime:mime-type", ns):
        print(mime.get("type"))
    for app in mark.iterfind(".//bookmark:application", ns):
        print(app.get("name"), app.get("exec"), app.get("count"))
PY
}

expect_entry() {
    local path=$1 actual expected
    expected=$(printf '%s\n' application/octet-stream "io.github.dolmi.Dolmi 'dolmi %f' 1")
    [ -f "$xbel" ] || e2e_fail "no $xbel"
    actual=$(xbel_entry "$path")
    [ "$actual" = "$expected" ] ||
        e2e_fail "the desktop's recent files hold for $path: '${actual//$'\n'/; }', not '${expected//$'\n'/; }'"
}

e2e_start_x

# First run, with no desktop data folder yet: open a file, then save a new
# document under a name of its own.
[ ! -e "$XDG_DATA_HOME" ] || e2e_fail "$XDG_DATA_HOME exists before the first run"
e2e_start_dolmi opened
win=$(e2e_wait_window "opened - Dolmi")
e2e_keys "$win" ctrl+n
win=$(e2e_wait_window "Untitled - Dolmi")
e2e_keys "$win" ctrl+s
e2e_choose_file "Save As" saved
win=$(e2e_wait_window "saved - Dolmi")
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the first run ended with status $E2E_EXIT_STATUS"
expect_entry "$files/opened"
expect_entry "$files/saved"
[ "$(stat -c %a "$xbel")" = 600 ] || e2e_fail "$xbel has mode $(stat -c %a "$xbel")"
e2e_expect_recent "$files/saved" "$files/opened"

# Second run, with a damaged list: the open and a save of a new point work,
# the list stays byte for byte, and one line on standard error (for the two
# adds) says why.
printf 'not a list of bookmarks\n' >"$xbel"
cp "$xbel" "$E2E_WORK/damaged"
e2e_start_dolmi opened
win=$(e2e_wait_window "opened - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
e2e_wait_pixel "$shot" $((vx + 95)) $((vy + 100)) 000000
e2e_click $((vx + 300)) $((vy + 200))
e2e_wait_pixel "$shot" $((vx + 304)) $((vy + 200)) 000000
e2e_keys "$win" ctrl+s
file_size_is() { [ "$(stat -c %s "$1")" = "$2" ]; }
e2e_wait_for "Save to rewrite the file" file_size_is "$files/opened" 20
e2e_expect_points "$files/opened" 100 100 300 200
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the second run ended with status $E2E_EXIT_STATUS"
cmp -s "$xbel" "$E2E_WORK/damaged" || e2e_fail "the damaged list was changed: $(cat "$xbel")"
said=$(grep -c "recently-used.xbel" "$E2E_WORK/dolmi.log" || true)
[ "$said" = 1 ] || e2e_fail "$said lines, not one, told of the damaged list: $(cat "$E2E_WORK/dolmi.log")"
e2e_expect_recent "$files/opened" "$files/saved"
echo "PASS"
