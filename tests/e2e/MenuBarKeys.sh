#!/usr/bin/env bash
# F10 selects the menu bar, as Alt alone does, without opening a menu; Down
# then opens the first menu (File, whose New clears the view once the point
# is given up), an access
# letter opens its menu (Help, whose item opens the About box), Esc leaves
# the menu bar and the view takes clicks again.
source "$(dirname "$0")/lib.sh"

shot="$E2E_WORK/shot.png"
e2e_start_x
e2e_start_wm
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
read -r vx vy < <(e2e_view_origin "$win" "$shot")

e2e_click $((vx + 100)) $((vy + 100))
e2e_wait_pixel "$shot" $((vx + 104)) $((vy + 100)) 000000

# F10 alone opens nothing.
e2e_keys "$win" F10
sleep 0.5
! e2e_menu_popup >/dev/null || e2e_fail "F10 opened a menu"
# Down opens File; Enter on its first item is New.
e2e_menu_keys Down
e2e_wait_for "F10 and Down to open a menu" e2e_menu_popup
e2e_menu_keys Return
e2e_wait_menu_closed
e2e_answer alt+n
e2e_wait_pixel "$shot" $((vx + 104)) $((vy + 100)) ffffff

# F10 and the Help menu's letter; Enter on its one item opens the About box.
e2e_keys "$win" F10
e2e_menu_keys h
e2e_wait_for "F10 and H to open a menu" e2e_menu_popup
e2e_menu_keys Return
box=$(e2e_wait_window "Dolmi 정보")
e2e_keys "$box" Escape
e2e_wait_gone "Dolmi 정보"

# F10 and Esc leave the menu bar; clicks draw again.
e2e_keys "$win" F10 Escape
e2e_click $((vx + 200)) $((vy + 100))
e2e_wait_pixel "$shot" $((vx + 204)) $((vy + 100)) 000000

xdotool key --delay 100 alt+f x
e2e_answer alt+n
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
