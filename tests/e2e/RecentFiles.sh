#!/usr/bin/env bash
# The recent-file list across runs: two files opened (one on the command
# line, one through the Open dialog) are stored most recent first and come
# back as the File menu's items 1 and 2; choosing one opens it and moves it to
# the top. A file deleted meanwhile is reported when chosen, and its item
# leaves the menu and the stored list.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points alpha 100 100
e2e_write_points beta 300 200 320 220

find_view() {
    local origin
    origin=$(e2e_view_origin "$win" "$shot")
    read -r vx vy <<<"$origin"
}

# Waits for the document's window and the circle of its first point.
expect_document() {
    local title=$1 x=$2 y=$3
    win=$(e2e_wait_window "$title - Dolmi")
    e2e_wait_pixel "$shot" $((vx + x - 5)) $((vy + y)) 000000
    e2e_expect_circle "$shot" $((vx + x)) $((vy + y))
}

# The height of the File menu's pop-up, which grows by one line per item.
file_menu_height() {
    local popup size
    popup=$(e2e_open_menu "$win" alt+f)
    size=$(e2e_window_size "$popup")
    e2e_menu_keys Escape
    e2e_wait_menu_closed
    echo "${size#* }"
}

choose_recent() {
    e2e_open_menu "$win" alt+f >/dev/null
    e2e_menu_keys "$1"
}

e2e_start_x

# First run: alpha from the command line, then beta through Open.
e2e_start_dolmi alpha
win=$(e2e_wait_window "alpha - Dolmi")
find_view
expect_document alpha 100 100
e2e_keys "$win" ctrl+o
e2e_choose_file Open beta
expect_document beta 300 200
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the first run ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/beta" "$files/alpha"

# Second run: item 2 is alpha, and choosing it makes beta the second.
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
find_view
two_items=$(file_menu_height)
choose_recent 2
expect_document alpha 100 100
choose_recent 2
expect_document beta 300 200
e2e_expect_blank "$shot" $((vx + 100)) $((vy + 100))
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the second run ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/beta" "$files/alpha"

# Third run: alpha is gone. Choosing it shows the failure box over the main
# window, which stays as it was; the item then leaves the menu.
rm alpha
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
find_view
choose_recent 2
box=$(e2e_wait_window Dolmi)
e2e_expect_no_window '^(alpha|beta) - Dolmi$'
e2e_keys "$box" Return
e2e_wait_gone Dolmi
e2e_wait_window "Untitled - Dolmi" >/dev/null
one_item=$(file_menu_height)
[ "$one_item" -lt "$two_items" ] ||
    e2e_fail "the File menu is $one_item pixels high after the failed item, as high as with two items ($two_items)"
choose_recent 1
expect_document beta 300 200
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the third run ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/beta"
echo "PASS"
