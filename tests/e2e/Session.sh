#!/usr/bin/env bash
# A whole session with the installed program: click points, save them with
# Ctrl+S through the Save As dialog under a typed name, check the file's bytes,
# save again without a dialog, leave; start again with the file on the
# command line and see the same circles at the same places, then leave the
# file with New and come back to it through the recent-file item of the File
# menu. With DOLMI_UPDATE_SCREENSHOT=1 the reopened window becomes the
# README's picture, docs/screenshot.png.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"

# Client points of the view, x then y: a wave across the window.
points=(40 210 110 150 185 110 265 120 340 175 410 250 480 300 560 310 640 260 715 190)

expect_circles() {
    local i
    for ((i = 0; i < ${#points[@]}; i += 2)); do
        e2e_expect_circle "$shot" $((vx + points[i])) $((vy + points[i + 1]))
    done
}

# First run: a new document, clicks, Save through the dialog.
e2e_start_x
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
for ((i = 0; i < ${#points[@]}; i += 2)); do
    e2e_click $((vx + points[i])) $((vy + points[i + 1]))
done
last=$((${#points[@]} - 2))
e2e_wait_pixel "$shot" $((vx + points[last] + 4)) $((vy + points[last + 1])) 000000
expect_circles

e2e_keys "$win" ctrl+s
e2e_choose_file "Save As" points
win=$(e2e_wait_window "points - Dolmi")
e2e_expect_points "$files/points" "${points[@]}"
[ "$(ls -A "$files")" = points ] || e2e_fail "the save left files behind: $(ls -A "$files")"

# One more point; Save now writes to the document's file without asking.
points+=(700 80)
e2e_click $((vx + 700)) $((vy + 80))
e2e_wait_pixel "$shot" $((vx + 704)) $((vy + 80)) 000000
e2e_keys "$win" ctrl+s
file_size_is() { [ "$(stat -c %s "$1")" = "$2" ]; }
e2e_wait_for "Save to rewrite the file" file_size_is "$files/points" $((4 + 4 * ${#points[@]}))
e2e_expect_points "$files/points" "${points[@]}"
e2e_expect_no_window '^Save As$'
[ "$(ls -A "$files")" = points ] || e2e_fail "the second save left files behind: $(ls -A "$files")"

e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the first run ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/points"

# Second run: the file named on the command line, relative to the folder.
e2e_start_dolmi points
win=$(e2e_wait_window "points - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
e2e_wait_pixel "$shot" $((vx + points[0] - 5)) $((vy + points[1])) 000000
expect_circles

# New empties the view; the recent-file item 1 brings the file back.
e2e_keys "$win" alt+f n
e2e_wait_window "Untitled - Dolmi" >/dev/null
e2e_wait_pixel "$shot" $((vx + points[0] - 5)) $((vy + points[1])) ffffff
for ((i = 0; i < ${#points[@]}; i += 2)); do
    e2e_expect_blank "$shot" $((vx + points[i])) $((vy + points[i + 1]))
done
e2e_open_menu "$win" alt+f >/dev/null
e2e_menu_keys 1
e2e_wait_window "points - Dolmi" >/dev/null
e2e_wait_pixel "$shot" $((vx + points[0] - 5)) $((vy + points[1])) 000000
expect_circles

if [ "${DOLMI_UPDATE_SCREENSHOT:-0}" = 1 ]; then
    # The pointer rests away from the window, so no tool tip or prompt shows.
    xdotool mousemove --sync $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
    import -window "$win" "$E2E_SOURCE_DIR/docs/screenshot.png"
fi

e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the second run ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/points"
e2e_expect_points "$files/points" "${points[@]}"
echo "PASS"
