#!/usr/bin/env bash
# Under a window manager, every modal box of the program keeps the keyboard:
# with the About box, the Open dialog or a failure message open, a click on
# the main window's view, on its menu bar or on the floating tool bar leaves
# the box active, and the box's own key (Esc, Enter) then closes it.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
printf 'bad' >bad
shot="$E2E_WORK/shot.png"

e2e_start_x
e2e_start_wm
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")

# Float the tool bar to the lower left of the view, clear of the boxes.
frame=$(e2e_float_bar "$win" 300 420)
read -r fx fy < <(e2e_window_origin "$frame")
read -r vx vy < <(e2e_view_origin "$win" "$shot")

# The openers of the three boxes; each waits for its box and prints it.
open_about() {
    e2e_keys "$win" alt+h a
    e2e_wait_window "Dolmi 정보"
}
open_dialog() {
    e2e_keys "$win" ctrl+o
    e2e_wait_window Open
}
# The failure message of a file that is no point file.
open_message() {
    e2e_keys "$win" ctrl+o
    e2e_wait_window Open >/dev/null
    xdotool type --delay 20 -- "$files/bad"
    xdotool key Return
    e2e_wait_window Dolmi
}

box_is_active() { [ "$(e2e_active_window)" = "$1" ]; }

# opener | the box's title | the key that closes it
cases=(
    "open_about|Dolmi 정보|Escape"
    "open_dialog|Open|Escape"
    "open_message|Dolmi|Return"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r opener title close <<<"$entry"
    box=$("$opener")
    e2e_wait_for "the $title box to be active" box_is_active "$box"
    # clicked: the view beside the box, the menu bar, the floating bar's caption
    for spot in "$((vx + 700)) $((vy + 20))" "$((vx + 400)) $((vy - 10))" "$((fx + 30)) $((fy + 10))"; do
        # shellcheck disable=SC2086
        e2e_click $spot
        sleep 0.3
        e2e_wait_for "the $title box to take the focus back after a click at $spot" box_is_active "$box"
    done
    # Its key, typed without focusing anything, reaches the box.
    xdotool key --delay 100 "$close"
    e2e_wait_gone "$title"
    e2e_wait_for "the main window to be active again" box_is_active "$win"
done

# No click made while a box was open drew a point.
e2e_capture "$shot"
e2e_expect_blank "$shot" $((vx + 700)) $((vy + 20))

xdotool key --delay 100 alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
