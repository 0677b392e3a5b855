#!/usr/bin/env bash
# Unsaved points are never lost without a word: with points clicked, New,
# Open, a recent file, Exit and the close box ask whether to save them (the
# box captioned "Dolmi"); Cancel keeps the points on screen, No drops them,
# Yes saves them first (through Save As when the document has no name). A
# SIGTERM with unsaved points keeps them in a recovery file, named on
# standard error, that File > Open brings back; without unsaved points a
# signal leaves no such file, and one that cannot be written is said there
# without holding up the end. The display lost keeps them the same way.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points other 300 200

e2e_start_x
e2e_start_wm

# Clicks at these view points, x then y, and waits for the last circle.
click_points() {
    local xy=("$@") i
    for ((i = 0; i < ${#xy[@]}; i += 2)); do
        e2e_click $((vx + xy[i])) $((vy + xy[i + 1]))
    done
    e2e_wait_pixel "$shot" $((vx + xy[i - 2] + 4)) $((vy + xy[i - 1])) 000000
}
view_of() {
    win=$(e2e_wait_window "$1")
    read -r vx vy < <(e2e_view_origin "$win" "$shot")
}

# New: Cancel keeps the points, No drops them.
e2e_start_dolmi
view_of "Untitled - Dolmi"
click_points 100 100 160 120
e2e_keys "$win" ctrl+n
e2e_answer Escape
e2e_expect_circle "$shot" $((vx + 100)) $((vy + 100))
e2e_expect_circle "$shot" $((vx + 160)) $((vy + 120))
e2e_keys "$win" ctrl+n
e2e_answer alt+n
e2e_wait_pixel "$shot" $((vx + 95)) $((vy + 100)) ffffff
e2e_expect_blank "$shot" $((vx + 160)) $((vy + 120))

# Exit, Yes: the untitled points go through Save As, then the program ends.
click_points 120 80 200 90
e2e_keys "$win" alt+f x
e2e_answer alt+y
e2e_choose_file "Save As" saved
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "Exit after Yes ended with status $E2E_EXIT_STATUS"
e2e_expect_points "$files/saved" 120 80 200 90

# Open: asked after the file is chosen; Cancel keeps, No opens.
e2e_start_dolmi other
view_of "other - Dolmi"
click_points 50 60
e2e_keys "$win" ctrl+o
e2e_choose_file Open saved
e2e_answer Escape
e2e_wait_window "other - Dolmi" >/dev/null
e2e_expect_circle "$shot" $((vx + 50)) $((vy + 60))
e2e_keys "$win" ctrl+o
e2e_choose_file Open saved
e2e_answer alt+n
view_of "saved - Dolmi"
e2e_wait_pixel "$shot" $((vx + 115)) $((vy + 80)) 000000
e2e_expect_blank "$shot" $((vx + 50)) $((vy + 60))
e2e_expect_points "$files/other" 300 200

# A recent file (item 2, "other"): Yes saves the titled document in place.
click_points 40 150
e2e_open_menu "$win" alt+f >/dev/null
e2e_menu_keys 2
e2e_answer alt+y
view_of "other - Dolmi"
e2e_expect_points "$files/saved" 120 80 200 90 40 150
e2e_wait_pixel "$shot" $((vx + 295)) $((vy + 200)) 000000

# The close box: Cancel keeps the program and its points.
click_points 400 100 420 130
e2e_keys "$win" alt+F4
e2e_answer Escape
view_of "other - Dolmi"
e2e_expect_circle "$shot" $((vx + 400)) $((vy + 100))

# SIGTERM: nothing is asked, the points go to a recovery file.
kill -s TERM "$E2E_DOLMI_PID"
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "SIGTERM ended the program with status $E2E_EXIT_STATUS"
shopt -s nullglob
e2e_expect_recovered 300 200 400 100 420 130
e2e_expect_recovery_said other
[ "$(stat -c %a "$XDG_STATE_HOME/dolmi")" = 700 ] || e2e_fail "the recovery folder is not private"
e2e_expect_points "$files/other" 300 200

# The recovery file opens again; with nothing unsaved a signal leaves no file.
e2e_start_dolmi
view_of "Untitled - Dolmi"
e2e_keys "$win" ctrl+o
e2e_choose_file Open "$E2E_RECOVERED"
view_of "$(basename "$E2E_RECOVERED") - Dolmi"
e2e_wait_pixel "$shot" $((vx + 295)) $((vy + 200)) 000000
e2e_expect_circle "$shot" $((vx + 400)) $((vy + 100))
e2e_expect_circle "$shot" $((vx + 420)) $((vy + 130))
kill -s TERM "$E2E_DOLMI_PID"
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the second SIGTERM ended with status $E2E_EXIT_STATUS"
after=("$XDG_STATE_HOME"/dolmi/*)
[ ${#after[@]} = 1 ] || e2e_fail "an unmodified document left a file: ${after[*]}"

# A recovery file that cannot be written (a file stands where its folder
# would be) is said on standard error; the program still ends at once,
# without a question.
: >"$E2E_WORK/blocker"
XDG_STATE_HOME="$E2E_WORK/blocker" e2e_start_dolmi
view_of "Untitled - Dolmi"
click_points 60 70
kill -s TERM "$E2E_DOLMI_PID"
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "SIGTERM after a failed recovery ended with status $E2E_EXIT_STATUS"
grep -q '^dolmi: unsaved changes of "Untitled" could not be kept: ' "$E2E_WORK/dolmi.log" ||
    e2e_fail "standard error does not say that the points could not be kept: $(cat "$E2E_WORK/dolmi.log")"

# The display goes away under unsaved points: they are kept too.
rm -f "$E2E_RECOVERED"
e2e_start_dolmi
view_of "Untitled - Dolmi"
click_points 80 90 130 140
e2e_lose_display
e2e_wait_exit
e2e_expect_recovered 80 90 130 140
echo "PASS"
