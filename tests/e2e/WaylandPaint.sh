#!/usr/bin/env bash
# The view on a Wayland compositor (weston), whose buffers keep no pixels
# between paints: a file's circles show as rings on white; a click draws its
# ring and leaves the rest of the view as it was; a dialog over the view
# leaves it as it was when it goes (the compositor keeps the window's
# pixels); after a failed Open a click draws over the picture and the old
# circles are whole or gone; making the window larger erases the view and
# draws what the document holds.
# X knows no window here: everything is found in screen captures.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points good 150 120 250 220 700 440
printf '\001\000\000' >short

e2e_start_x
e2e_start_weston
e2e_start_dolmi good
e2e_wait_for "the view to show" e2e_view_settled_in "$shot"
read -r vx vy <<<"$E2E_VIEW"
e2e_sync_weston_pointer
e2e_pointer_to $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
e2e_wait_pixel "$shot" $((vx + 700 - 5)) $((vy + 440)) 000000
# Checks each view point "X Y" with CHECK (e2e_expect_circle, e2e_expect_blank)
# in the last capture.
expect_at() {
    local check=$1 point px py
    shift
    for point; do
        read -r px py <<<"$point"
        "$check" "$shot" $((vx + px)) $((vy + py))
    done
}
old=("150 120" "250 220" "700 440")
expect_at e2e_expect_circle "${old[@]}"

# The colours in a rectangle of the last capture other than the view's
# white and black, counted; awk reads to the end (a reader that leaves early
# may end the writer by SIGPIPE).
count_other() {
    e2e_pixels "$shot" "$@" | awk '$1 != "ffffff" && $1 != "000000" { n++ } END { print n + 0 }'
}
# The view's own band between its top and the first circles: white alone.
expect_white_band() {
    local other
    other=$(e2e_pixels "$shot" $((vx + 10)) $((vy + 20)) 600 60 | awk '$1 != "ffffff" { n++ } END { print n + 0 }')
    [ "$other" = 0 ] || e2e_fail "$other pixels of the view's empty band are not white ($1)"
}
expect_white_band "at the start"

# Clicks at view point X, Y and waits for its ring, with the pointer (which
# the compositor draws into the captures) gone from the disc.
click_view() {
    e2e_click $((vx + $1)) $((vy + $2))
    e2e_pointer_to $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
    e2e_wait_pixel "$shot" $((vx + $1 + 4)) $((vy + $2)) 000000
    e2e_wait_pixel "$shot" $((vx + $1 + 1)) $((vy + $2 + 3)) ffffff
}

# A click draws its ring over the picture; the rest stays as it was.
click_view 400 300
expect_at e2e_expect_circle "${old[@]}" "400 300"
expect_white_band "after a click"

# The About box over the view, then gone: the view shows what it showed.
view_covered() {
    e2e_capture "$shot"
    [ "$(count_other $((vx + 2)) $((vy + 2)) 700 460)" -gt 1000 ]
}
view_clear() {
    e2e_capture "$shot"
    [ "$(count_other $((vx + 2)) $((vy + 2)) 700 460)" = 0 ]
}
xdotool key --delay 100 alt+h a
e2e_wait_for "the About box over the view" view_covered
xdotool key Escape
e2e_wait_for "the About box to go" view_clear
expect_at e2e_expect_circle "${old[@]}" "400 300"
expect_white_band "after the About box"

# A failed Open: the message box is found by its warning sign's yellow.
count_yellow() {
    e2e_capture "$shot"
    convert "$shot" -fill black -opaque white -fuzz 25% -fill white -opaque yellow -fuzz 0 \
        -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}
yellow=$(count_yellow)
box_shown() { [ "$(count_yellow)" -gt $((yellow + 200)) ]; }
box_gone() { [ "$(count_yellow)" -lt $((yellow + 50)) ]; }
# (Opened by its tool-bar button: after a dialog the compositor may leave
# the keyboard nowhere.)
mapfile -t buttons < <(e2e_button_images "$shot" "$vx" $((vy - 24)) 400)
[ ${#buttons[@]} -ge 2 ] || e2e_fail "the tool bar shows ${#buttons[@]} buttons: ${buttons[*]}"
e2e_click ${buttons[1]}
e2e_pointer_to $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
e2e_wait_for "the Open dialog" view_covered
xdotool key ctrl+a
xdotool type --delay 20 -- "$files/short"
xdotool key Return
# First the question whether to save the clicked point: No, until the
# failure's box shows.
e2e_answer_no_until "the message box" box_shown
xdotool key Return
e2e_wait_for "the message box to go" box_gone
e2e_wait_for "the dialogs to leave the view" view_clear
# The reset does not redraw, and a click draws over the picture. Qt's
# Wayland client exposes the whole window when the compositor changes its
# state (activates it, say), which erases what is out of date: each old
# circle is whole or gone, none is damaged.
click_view 600 200
e2e_expect_circle "$shot" $((vx + 600)) $((vy + 200))
for point in "${old[@]}" "400 300"; do
    read -r px py <<<"$point"
    (e2e_expect_circle "$shot" $((vx + px)) $((vy + py))) 2>/dev/null ||
        (e2e_expect_blank "$shot" $((vx + px)) $((vy + py))) 2>/dev/null ||
        e2e_fail "the old circle at $px,$py is neither whole nor gone"
done
expect_white_band "after the failed Open"

# Larger by the status bar's size grip, at the window's bottom right corner
# (the first pixel of the compositor's background right of and below the
# status bar): the view is erased and shows the one point of the document.
e2e_capture "$shot"
bar_y=$(e2e_pixels "$shot" $((vx + 5)) "$vy" 1 $((E2E_SCREEN_HEIGHT - vy)) | awk '!n && $1 != "ffffff" && NR > 5 { print NR - 1; n = 1 }')
bar_y=$((vy + bar_y + 8))
right=$(e2e_pixels "$shot" "$vx" "$bar_y" $((E2E_SCREEN_WIDTH - vx)) 1 | awk '!n && $1 == "303030" { print NR - 1; n = 1 }')
right=$((vx + right))
bottom=$(e2e_pixels "$shot" $((right - 3)) "$bar_y" 1 $((E2E_SCREEN_HEIGHT - bar_y)) | awk '!n && $1 == "303030" { print NR - 1; n = 1 }')
bottom=$((bar_y + bottom))
e2e_drag $((right - 3)) $((bottom - 3)) $((right + 80)) $((bottom + 50))
e2e_pointer_to $((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))
grown() {
    e2e_capture "$shot"
    [ "$(e2e_pixel "$shot" $((right + 40)) $((bar_y - 40)))" = ffffff ] &&
        [ "$(e2e_pixel "$shot" $((vx + 150 - 5)) $((vy + 120)))" = ffffff ]
}
e2e_wait_for "the window to grow and its view to be erased" grown
expect_at e2e_expect_blank "${old[@]}" "400 300"
e2e_expect_circle "$shot" $((vx + 600)) $((vy + 200))
expect_white_band "after the resize"

# File, Exit from the keyboard, once the status bar was clicked; No at the
# question about the point clicked since the reset, typed until the program
# has ended.
e2e_click $((vx + 300)) "$bar_y"
xdotool key --delay 100 alt+f x
e2e_answer_no_until "Exit to end the program" e2e_program_gone
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
