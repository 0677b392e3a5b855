#!/usr/bin/env bash
# The tool bar under a window manager: dragged by the empty part after its
# buttons into the view, it floats in a small frame; clicks on that frame
# leave the keyboard with the main window, whose keys (Ctrl+N) keep working;
# a double click on the frame's caption docks the bar where it was docked
# last, at the top and, after a drag to the left edge, on the left.
source "$(dirname "$0")/lib.sh"

shot="$E2E_WORK/shot.png"
e2e_start_x
e2e_start_wm
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
read -r vx vy < <(e2e_view_origin "$win" "$shot")
mapfile -t docked < <(e2e_toolbar_buttons "$win" "$shot" | sed -n 1,8p)
[ ${#docked[@]} = 8 ] || e2e_fail "the tool bar shows ${#docked[@]} buttons, not 8"
read -r x0 y0 <<<"${docked[0]}"
read -r x7 _ <<<"${docked[7]}"

no_small_frame() { ! e2e_small_frame "$win"; }

# Floats the bar by dragging the bar at X, Y to the middle of the view, and
# prints the small frame and the middle of its caption as "ID X Y".
float_bar() {
    e2e_drag "$1" "$2" $((vx + 300)) $((vy + 250))
    e2e_wait_for "the bar to float" e2e_small_frame "$win"
    local frame fx fy
    frame=$(e2e_small_frame "$win")
    e2e_wait_for "the small frame to be placed" eval '[ "$(e2e_window_origin "$frame")" != "0 0" ]'
    read -r fx fy < <(e2e_window_origin "$frame")
    echo "$frame" $((fx + 30)) $((fy + 10))
}

# The view's left edge; it moves right while the bar is docked on the left.
view_left() {
    local o
    o=$(e2e_view_origin "$win" "$shot")
    echo "${o% *}"
}

read -r frame cx cy < <(float_bar $((x7 + 60)) "$y0")
e2e_wait_for "the view to take the bar's place" eval '[ "$(e2e_view_origin "$win" "$shot")" != "$vx $vy" ]'

# A click on the caption and one on the disabled Cut button leave the main
# window active.
e2e_capture "$shot"
read -r fx fy < <(e2e_window_origin "$frame")
read -r fw fh < <(e2e_window_size "$frame")
mapfile -t floating < <(e2e_button_images "$shot" "$fx" $((fy + fh - 21)) "$fw")
[ ${#floating[@]} = 8 ] || e2e_fail "the floating bar shows ${#floating[@]} buttons, not 8: ${floating[*]}"
e2e_click "$cx" "$cy"
e2e_click ${floating[3]}
sleep 0.5
[ "$(e2e_active_window)" = "$win" ] ||
    e2e_fail "a click on the floating bar made window $(e2e_active_window) active, not the main window"

# Ctrl+N, typed without giving the focus back, reaches the main window (it
# asks about the point first).
read -r vx2 vy2 < <(e2e_view_origin "$win" "$shot")
e2e_click $((vx2 + 450)) $((vy2 + 60))
e2e_wait_pixel "$shot" $((vx2 + 454)) $((vy2 + 60)) 000000
e2e_click "$cx" "$cy"
xdotool key --delay 100 ctrl+n
e2e_answer alt+n
e2e_wait_pixel "$shot" $((vx2 + 454)) $((vy2 + 60)) ffffff

# Double-clicking the caption docks the bar at the top, where it was.
e2e_pointer_to "$cx" "$cy"
xdotool click --repeat 2 --delay 80 1
e2e_wait_for "the bar to dock" no_small_frame
e2e_wait_for "the view to move back under the bar" eval '[ "$(e2e_view_origin "$win" "$shot")" = "$vx $vy" ]'

# Dragged by its gripper to the left edge, the bar docks on the left.
e2e_drag $((x0 - 14)) "$y0" $((vx + 4)) $((vy + 200))
e2e_wait_for "the bar to dock on the left" eval '[ "$(view_left)" -gt $((vx + 15)) ]'
left_docked=$(view_left)
no_small_frame || e2e_fail "the bar dropped on the left edge floats"

# Floated from the empty part below its buttons, it docks on the left again.
read -r frame cx cy < <(float_bar $((left_docked - 12)) $((vy + 300)))
e2e_wait_for "the view to take the whole width" eval '[ "$(view_left)" -lt "$left_docked" ]'
e2e_pointer_to "$cx" "$cy"
xdotool click --repeat 2 --delay 80 1
e2e_wait_for "the bar to dock" no_small_frame
e2e_wait_for "the bar to dock on the left again" eval '[ "$(view_left)" = "$left_docked" ]'

xdotool key --delay 100 alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
