#!/usr/bin/env bash
# The tool bar on a Wayland compositor (weston): dragged by the empty part
# after its buttons it floats in a small frame; dragged by that frame's
# caption, the compositor moves the frame (a Wayland window cannot place
# itself); the main window's keys work while the frame has been clicked; a
# double click on the caption docks the bar at the top again.
# X knows no window here: everything is found in screen captures.
source "$(dirname "$0")/lib.sh"

shot="$E2E_WORK/shot.png"
e2e_start_x
e2e_start_weston
e2e_start_dolmi
# The view's place once the window has settled, into $E2E_VIEW. (The
# conditions below leave what they found in variables, for e2e_wait_for runs
# them in this shell.)
e2e_wait_for "the view to show" e2e_view_settled_in "$shot"
read -r vx vy <<<"$E2E_VIEW"
e2e_sync_weston_pointer

# The question whether to save the clicked points is answered No until
# what it lets happen has happened.
white_at() {
    e2e_capture "$shot"
    [ "$(e2e_pixel "$shot" "$1" "$2")" = ffffff ]
}

# The compositor's pointer is where X's is: a click draws its point there.
e2e_click $((vx + 100)) $((vy + 300))
e2e_wait_pixel "$shot" $((vx + 104)) $((vy + 300)) 000000
mapfile -t docked < <(e2e_button_images "$shot" "$vx" $((vy - 24)) 400 | sed -n 1,8p)
[ ${#docked[@]} = 8 ] || e2e_fail "the tool bar shows ${#docked[@]} buttons, not 8: ${docked[*]}"
# New clears the view, so that only the floating bar is drawn on it.
e2e_click ${docked[0]}
e2e_answer_no_until "New to clear the view" white_at $((vx + 104)) $((vy + 300))
read -r x7 y7 <<<"${docked[7]}"
# The view's right and bottom edges, while it is blank. (awk reads to the
# end: a reader that leaves early may end the writer by SIGPIPE.)
e2e_capture "$shot"
vw=$(e2e_pixels "$shot" "$vx" $((vy + 5)) $((E2E_SCREEN_WIDTH - vx)) 1 | awk '!n && $1 != "ffffff" { print NR - 1; n = 1 }')
vh=$(e2e_pixels "$shot" $((vx + 5)) "$vy" 1 $((E2E_SCREEN_HEIGHT - vy)) | awk '!n && $1 != "ffffff" { print NR - 1; n = 1 }')
vbottom=$((vy + vh))

# The box around everything drawn on the view, as "X Y W H", the same in two
# captures in a row (the compositor places a new window after it shows),
# with the pointer out of the way, into $drawn; fails when the view is blank.
drawn_once() {
    local w=$((vw - 4)) h=$((vbottom - vy - 4)) box
    e2e_capture "$shot"
    # The bounding box of what differs from the white corners, as WxH+X+Y.
    box=$(convert "$shot" -crop "${w}x$h+$((vx + 2))+$((vy + 2))" +repage -bordercolor white \
        -border 1 -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    local bw=${BASH_REMATCH[1]} bh=${BASH_REMATCH[2]} bx=${BASH_REMATCH[3]} by=${BASH_REMATCH[4]}
    # A blank view trims to nothing (a box as large as the picture or of one pixel).
    [ "$bw" -lt "$w" ] && [ "$bw" -gt 1 ] || return 1
    echo $((vx + 2 + bx - 1)) $((vy + 2 + by - 1)) "$bw" "$bh"
}
drawn_on_view() {
    local first second
    # The compositor draws the pointer into the captures: off the window.
    e2e_pointer_to $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
    first=$(drawn_once) || return 1
    sleep 0.2
    second=$(drawn_once) || return 1
    [ "$first" = "$second" ] || return 1
    drawn=$first
}
view_moved_up() { e2e_view_settled_in "$shot" && [ "${E2E_VIEW#* }" -lt "$vy" ]; }

e2e_drag $((x7 + 60)) "$y7" $((vx + 200)) $((vy + 120))
e2e_wait_for "the bar to float" view_moved_up
read -r vx vy <<<"$E2E_VIEW"
e2e_wait_for "the small frame to show on the view" drawn_on_view
read -r fx fy fw fh <<<"$drawn"
[ "$fw" -gt 150 ] && [ "$fh" -gt 30 ] || e2e_fail "the small frame is ${fw}x$fh at $fx,$fy"

# Moved by its caption, 120 pixels right and 80 down.
e2e_drag $((fx + 30)) $((fy + 8)) $((fx + 150)) $((fy + 88))
moved() {
    local x y w h
    drawn_on_view || return 1
    read -r x y w h <<<"$drawn"
    [ $((x - fx - 120)) -ge -3 ] && [ $((x - fx - 120)) -le 3 ] &&
        [ $((y - fy - 80)) -ge -3 ] && [ $((y - fy - 80)) -le 3 ]
}
e2e_wait_for "the small frame to move from $fx,$fy by 120,80" moved
read -r fx fy fw fh <<<"$drawn"

# The compositor may give the keyboard to the small frame when it is
# clicked; the main window's keys work there all the same (Ctrl+N clears the
# point drawn first, once it is given up).
e2e_click $((vx + 100)) $((vbottom - 40))
e2e_wait_pixel "$shot" $((vx + 104)) $((vbottom - 40)) 000000
e2e_click $((fx + 30)) $((fy + 8))
xdotool key --delay 100 ctrl+n
e2e_answer_no_until "New to clear the view" white_at $((vx + 104)) $((vbottom - 40))

# Double-clicked on the caption, the bar docks at the top again.
e2e_pointer_to $((fx + 30)) $((fy + 8))
xdotool click --repeat 2 --delay 80 1
view_back() { e2e_view_settled_in "$shot" && [ "${E2E_VIEW#* }" -gt "$vy" ]; }
e2e_wait_for "the bar to dock at the top" view_back
read -r vx vy <<<"$E2E_VIEW"
mapfile -t again < <(e2e_button_images "$shot" "$vx" $((vy - 24)) 400 | sed -n 1,8p)
[ "${again[*]}" = "${docked[*]}" ] || e2e_fail "the bar came back as ${again[*]}, not ${docked[*]}"

# File, Exit from the keyboard of the main window.
e2e_click $((vx + 300)) $((vy + 300))
xdotool key --delay 100 alt+f x
e2e_answer_no_until "Exit to end the program" e2e_program_gone
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
