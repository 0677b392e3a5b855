#!/usr/bin/env bash
# The About box as a window manager (openbox) sees it: a dialog, transient
# for the main window, of a fixed size; the actions openbox then allows are
# moving and closing, never resizing or maximising. Its frame is centred over
# the main window's frame, wherever the main window is. Minimising it (which
# openbox still offers) never leaves the program hidden.
source "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_wm
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")

# Whether the frame of box $1 is centred over the main window's frame, to a
# pixel either way.
box_centred() {
    local bx by bw bh wx wy ww wh
    read -r bx by bw bh < <(e2e_frame_rect "$1") || return 1
    read -r wx wy ww wh < <(e2e_frame_rect "$win") || return 1
    local dx=$(((2 * bx + bw) - (2 * wx + ww))) dy=$(((2 * by + bh) - (2 * wy + wh)))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
mapped() { [[ $(xwininfo -id "$1") == *'Map State: IsViewable'* ]]; }

# main window position and size
for place in "60 40 700 500" "300 200 400 300"; do
    read -r x y w h <<<"$place"
    xdotool windowsize --sync "$win" "$w" "$h" windowmove --sync "$win" "$x" "$y"
    sleep 0.3
    e2e_keys "$win" alt+h a
    box=$(e2e_wait_window "Dolmi 정보")
    e2e_wait_for "the box to be centred over the window at $place ($(e2e_frame_rect "$win")), it is at $(e2e_frame_rect "$box")" box_centred "$box"
    xdotool key Escape
    e2e_wait_gone "Dolmi 정보"
done

e2e_keys "$win" alt+h a
box=$(e2e_wait_window "Dolmi 정보")
[[ $(xprop -id "$box" _NET_WM_WINDOW_TYPE) == *'= _NET_WM_WINDOW_TYPE_DIALOG'* ]] ||
    e2e_fail "the box is no dialog: $(xprop -id "$box" _NET_WM_WINDOW_TYPE)"
[ "$(xprop -id "$box" WM_TRANSIENT_FOR | sed 's/.*# //')" = "$(printf '0x%x' "$win")" ] ||
    e2e_fail "the box is not transient for the main window: $(xprop -id "$box" WM_TRANSIENT_FOR)"
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
for action in CLOSE MOVE; do
    [[ $actions == *"_NET_WM_ACTION_$action"[,]* || $actions == *"_NET_WM_ACTION_$action" ]] ||
        e2e_fail "openbox does not offer $action for the box: $actions"
done
for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT; do
    [[ $actions != *"_NET_WM_ACTION_$action"* ]] || e2e_fail "openbox offers $action for the box: $actions"
done

# Minimised, the box comes back, and the main window stays or comes back too.
xdotool windowminimize "$box"
sleep 0.5
e2e_wait_for "the box to come back" mapped "$box"
e2e_wait_for "the main window to come back" mapped "$win"
e2e_wait_for "the box to have the focus" eval '[ "$(e2e_active_window)" = "$box" ]'
xdotool key Return
e2e_wait_gone "Dolmi 정보"
e2e_wait_for "the main window to be active" eval '[ "$(e2e_active_window)" = "$win" ]'

xdotool key --delay 100 alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
