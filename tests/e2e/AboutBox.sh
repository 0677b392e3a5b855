#!/usr/bin/env bash
# Open the About box from the Help menu of the installed program: it shows
# centred over the main window, the view takes no clicks while it is open,
# and each of Esc, Enter and Alt+F4 closes it, after which clicks draw again.
# Then the tool bar's About button opens the same box, whose title bar offers
# only a close box; while it is open neither the tool bar's New button nor
# Ctrl+N clears the view, and Space on its focused "확인" button closes it.
source "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
read -r wx wy < <(e2e_window_origin "$win")
read -r ww wh < <(xdotool getwindowgeometry --shell "$win" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
shot="$E2E_WORK/shot.png"

# Whether the box is centred over the main window (to a pixel either way);
# leaves its place and size in bx, by, bw and bh.
box_centred() {
    read -r bx by < <(e2e_window_origin "$1") || return 1
    read -r bw bh < <(xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}') || return 1
    local dx=$(((bx + bw / 2) - (wx + ww / 2)))
    local dy=$(((by + bh / 2) - (wy + wh / 2)))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}

box_gone() { ! xdotool search --onlyvisible --name '^Dolmi 정보$' >/dev/null 2>&1; }

n=0
for close_key in Escape Return alt+F4; do
    e2e_keys "$win" alt+h a
    box=$(e2e_wait_window "Dolmi 정보")

    box_centred "$box" ||
        e2e_fail "box at $bx,$by ${bw}x$bh is not centred over the window at $wx,$wy ${ww}x$wh"

    # A click in the view beside the box adds no point.
    px=$((wx + 40 + 30 * n))
    py=$((wy + wh - 60))
    e2e_click $px $py
    e2e_capture "$shot"
    [ "$(e2e_pixel "$shot" $((px + 4)) $py)" = ffffff ] ||
        e2e_fail "a click in the view drew a point while the box was open"

    e2e_keys "$box" "$close_key"
    e2e_wait_for "the box to close with $close_key" box_gone

    # The view takes clicks again (elsewhere: the pointer has to move for a
    # click), and the click made while the box was open stays lost.
    e2e_click $px $((py - 20))
    e2e_wait_pixel "$shot" $((px + 4)) $((py - 20)) 000000
    [ "$(e2e_pixel "$shot" $((px + 4)) $py)" = ffffff ] ||
        e2e_fail "the click made while the box was open drew a point later"
    n=$((n + 1))
done

# The points drawn above: one per round, each 20 pixels above its lost click.
circles_drawn() {
    local i
    for ((i = 0; i < n; i++)); do
        e2e_expect_circle "$shot" $((wx + 40 + 30 * i)) $((wy + wh - 80))
    done
}
e2e_capture "$shot"
circles_drawn

mapfile -t buttons < <(e2e_toolbar_buttons "$win" "$shot")
[ ${#buttons[@]} = 8 ] || e2e_fail "the tool bar shows ${#buttons[@]} buttons, not 8: ${buttons[*]}"
e2e_click ${buttons[7]}
box=$(e2e_wait_window "Dolmi 정보")
box_centred "$box" || e2e_fail "the box from the tool bar is not centred over the window"

# What the box asks of the window manager: moving and closing, a title and
# a window menu, but neither minimising nor maximising; and a fixed size.
read -r _ functions decorations _ < <(xprop -id "$box" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
((functions & 0x20)) || e2e_fail "the box cannot be closed from its title bar"
((functions & 0x18)) && e2e_fail "the box can be minimised or maximised"
((decorations & 0x08)) || e2e_fail "the box has no title bar"
((decorations & 0x60)) && e2e_fail "the box shows a minimise or maximise box"
hints=$(xprop -id "$box" WM_NORMAL_HINTS)
[[ $hints == *"minimum size: $bw by $bh"* && $hints == *"maximum size: $bw by $bh"* ]] ||
    e2e_fail "the box can be resized: $hints"

# The main window's bar and keys are dead while the box is open: New would
# erase the view.
e2e_click ${buttons[0]}
xdotool key --delay 100 ctrl+n
e2e_keys "$box" space
e2e_wait_for "the box to close with Space" box_gone
e2e_wait_window "Untitled - Dolmi" >/dev/null
e2e_capture "$shot"
circles_drawn

# And New works again once the box has gone (the points are given up).
e2e_keys "$win" ctrl+n
e2e_answer alt+n
e2e_wait_pixel "$shot" $((wx + 40 - 5)) $((wy + wh - 80)) ffffff

e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
