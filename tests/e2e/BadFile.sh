#!/usr/bin/env bash
# Opening a 3-byte file through the Open dialog while a good file is shown:
# a message box titled "Dolmi" (its text, "Unexpected file format.", is
# checked by the widget tests) over the main window; after OK the document
# is "Untitled", empty and without a path: Save asks for a name and writes
# only the point clicked since. The short file stays as it was and never
# enters the recent-file list. The reset does not redraw the view: its old
# circles go only where the view is uncovered.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points good 150 120 250 220 700 440
printf '\001\000\000' >short

e2e_start_x
e2e_start_dolmi good
win=$(e2e_wait_window "good - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
e2e_wait_pixel "$shot" $((vx + 250 + 4)) $((vy + 220)) 000000

e2e_keys "$win" ctrl+o
e2e_choose_file Open short
box=$(e2e_wait_window Dolmi)
[ "$box" != "$win" ] || e2e_fail "the failure was reported in the main window's title"
e2e_keys "$box" Return
e2e_wait_gone Dolmi
e2e_wait_window "Untitled - Dolmi" >/dev/null
[ "$(od -An -tx1 short | tr -d ' \n')" = 010000 ] || e2e_fail "the short file changed"

# The reset does not redraw, and a click repaints without erasing, so the
# old circles stay on the screen; the saved file shows what the document holds.
e2e_click $((vx + 400)) $((vy + 300))
e2e_wait_pixel "$shot" $((vx + 404)) $((vy + 300)) 000000
e2e_expect_circle "$shot" $((vx + 400)) $((vy + 300))

# What the window system uncovers is erased and drawn again from the
# document: once the About box over the view closes, the old circles it hid
# are gone, the old circles beside it stay, and the clicked point shows.
# (The dialogs of the Open have already uncovered parts of the view.)
e2e_capture "$shot"
stale=()
for point in "150 120" "250 220" "700 440"; do
    read -r px py <<<"$point"
    [ "$(e2e_pixel "$shot" $((vx + px - 5)) $((vy + py)))" = 000000 ] && stale+=("$point")
done
e2e_keys "$win" alt+h a
box=$(e2e_wait_window "Dolmi 정보")
read -r bx by < <(e2e_window_origin "$box")
read -r bw bh < <(e2e_window_size "$box")
e2e_keys "$box" Escape
e2e_wait_gone "Dolmi 정보"
under() { # 0 if the box hid the whole circle at screen point X Y
    [ "$1" -ge $((bx + 6)) ] && [ "$1" -lt $((bx + bw - 6)) ] &&
        [ "$2" -ge $((by + 6)) ] && [ "$2" -lt $((by + bh - 6)) ]
}
beside() { # 0 if the box hid no part of it
    [ "$1" -lt $((bx - 6)) ] || [ "$1" -ge $((bx + bw + 6)) ] ||
        [ "$2" -lt $((by - 6)) ] || [ "$2" -ge $((by + bh + 6)) ]
}
hidden=0
kept=0
for point in "${stale[@]}"; do
    read -r px py <<<"$point"
    sx=$((vx + px))
    sy=$((vy + py))
    if under $sx $sy; then
        hidden=$((hidden + 1))
        e2e_wait_pixel "$shot" $((sx - 5)) $sy ffffff
        e2e_expect_blank "$shot" $sx $sy
    elif beside $sx $sy; then
        kept=$((kept + 1))
        e2e_expect_circle "$shot" $sx $sy
    fi
done
[ "$hidden" -gt 0 ] && [ "$kept" -gt 0 ] ||
    e2e_fail "the About box at $bx,$by ${bw}x$bh should hide some and not all of the old circles still shown: ${stale[*]}"
e2e_expect_circle "$shot" $((vx + 400)) $((vy + 300))

e2e_keys "$win" ctrl+s
e2e_choose_file "Save As" after
e2e_wait_window "after - Dolmi" >/dev/null
e2e_expect_points after 400 300
e2e_expect_points good 150 120 250 220 700 440

e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "$files/after" "$files/good"
echo "PASS"
