#!/usr/bin/env bash
# The tool bar of the installed program: its eight buttons, the four without
# a handler (Cut, Copy, Paste, Print) drawn disabled; Save, Open and New do
# what the File commands do; resting on a button shows its prompt in the
# status bar until the pointer leaves; View, tool bar hides the bar and the
# view moves up into its place, and brings it back.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points doc 300 300

e2e_start_x
e2e_start_dolmi doc
win=$(e2e_wait_window "doc - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
e2e_wait_pixel "$shot" $((vx + 304)) $((vy + 300)) 000000
read -r wx wy < <(e2e_window_origin "$win")
read -r ww wh < <(e2e_window_size "$win")

mapfile -t buttons < <(e2e_toolbar_buttons "$win" "$shot")
[ ${#buttons[@]} = 8 ] || e2e_fail "the tool bar shows ${#buttons[@]} buttons, not 8: ${buttons[*]}"
names=(New Open Save Cut Copy Paste Print About)

# An enabled image has black in it; a disabled one is drawn in greys.
darkest() {
    local x=$1 y=$2
    convert "$shot" -crop 16x15+$((x - 8))+$((y - 7)) +repage -colorspace Gray -depth 8 gray:- |
        od -An -tu1 -v -w1 | sort -n | sed -n 1p | tr -d ' '
}
for i in "${!buttons[@]}"; do
    read -r bx by <<<"${buttons[i]}"
    dark=$(darkest "$bx" "$by")
    case ${names[i]} in
    Cut | Copy | Paste | Print) [ "$dark" -ge 64 ] || e2e_fail "${names[i]} is drawn enabled" ;;
    *) [ "$dark" -lt 64 ] || e2e_fail "${names[i]} is drawn disabled" ;;
    esac
done

press() {
    local i
    for i in "${!names[@]}"; do
        if [ "${names[i]}" = "$1" ]; then
            e2e_click ${buttons[i]}
            return 0
        fi
    done
    e2e_fail "no button $1"
}

# The message pane: the left part of the status bar along the bottom.
pane() {
    e2e_capture "$shot"
    e2e_pixels "$shot" $((wx + 2)) $((wy + wh - 18)) 300 14 | md5sum | cut -d' ' -f1
}
idle=$(pane)

# Resting on a button shows its prompt; the pointer in the view brings the
# idle prompt back.
prompt_shown() { [ "$(pane)" != "$idle" ]; }
prompt_gone() { [ "$(pane)" = "$idle" ]; }
read -r bx by <<<"${buttons[0]}"
xdotool mousemove --sync "$bx" "$by"
e2e_wait_for "the New prompt in the status bar" prompt_shown
xdotool mousemove --sync $((vx + 500)) $((vy + 400))
e2e_wait_for "the idle prompt to come back" prompt_gone

# Save writes the titled document's file without asking.
e2e_click $((vx + 200)) $((vy + 100))
e2e_wait_pixel "$shot" $((vx + 204)) $((vy + 100)) 000000
press Save
file_is() { cmp -s "$1" "$2"; }
e2e_point_bytes 300 300 200 100 >"$E2E_WORK/expected-doc"
e2e_wait_for "Save to write the file" file_is "$E2E_WORK/expected-doc" doc
e2e_expect_no_window '^Save As$'

# Open shows the Open dialog; Cancel changes nothing.
press Open
dialog=$(e2e_wait_window Open)
e2e_keys "$dialog" Escape
e2e_wait_gone Open
e2e_wait_window "doc - Dolmi" >/dev/null

# New empties the document; Save then asks for a name.
press New
e2e_wait_window "Untitled - Dolmi" >/dev/null
e2e_wait_pixel "$shot" $((vx + 304)) $((vy + 300)) ffffff
e2e_expect_blank "$shot" $((vx + 200)) $((vy + 100))
press Save
dialog=$(e2e_wait_window "Save As")
e2e_keys "$dialog" Escape
e2e_wait_gone "Save As"
e2e_wait_window "Untitled - Dolmi" >/dev/null
e2e_expect_points doc 300 300 200 100

# View, tool bar: the view takes the bar's place, and gives it back.
xdotool mousemove --sync $((vx + 500)) $((vy + 400))
e2e_keys "$win" alt+v t
view_moved_up() {
    local o
    o=$(e2e_view_origin "$win" "$shot")
    [ "${o#* }" -lt "$vy" ]
}
e2e_wait_for "the view to move up into the tool bar's place" view_moved_up
e2e_keys "$win" alt+v t
view_back() {
    local o
    o=$(e2e_view_origin "$win" "$shot")
    [ "$o" = "$vx $vy" ]
}
e2e_wait_for "the view to move back under the tool bar" view_back
mapfile -t again < <(e2e_toolbar_buttons "$win" "$shot")
[ "${again[*]}" = "${buttons[*]}" ] || e2e_fail "the tool bar came back as ${again[*]}, not ${buttons[*]}"

e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
echo "PASS"
