#!/usr/bin/env bash
# Start the installed program, click twice in its view, see the two circles
# on the screen, then leave through File, Exit with the keyboard, giving the
# points up at the question whether to save them.
source "$(dirname "$0")/lib.sh"

e2e_start_x
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
read -r wx wy < <(e2e_window_origin "$win")

# The middle of the window is the view's, whatever the bars' heights.
points=("$((wx + 200)) $((wy + 200))" "$((wx + 260)) $((wy + 230))")
shot="$E2E_WORK/shot.png"
# Clicks count once the view has painted its background.
e2e_wait_pixel "$shot" $((wx + 200)) $((wy + 200)) ffffff
for p in "${points[@]}"; do
    e2e_click $p
done

# The right end of the second circle's outline shows once it is painted.
e2e_wait_pixel "$shot" $((wx + 264)) $((wy + 230)) 000000
for p in "${points[@]}"; do
    e2e_expect_circle "$shot" $p
done

e2e_keys "$win" alt+f x
e2e_answer alt+n
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
