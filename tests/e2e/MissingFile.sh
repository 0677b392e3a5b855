#!/usr/bin/env bash
# A command line naming a file that does not exist: the failure box (titled
# "Dolmi"; its text, "<full path> was not found.", is checked by the widget
# tests) is the only window on the screen, and after OK the program ends
# without ever showing its main window. The list stored at the end is the
# one read at the start.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
shot="$E2E_WORK/shot.png"
e2e_write_points kept 10 10

e2e_start_x
# A list from an earlier run, to see that it is written back unchanged.
mkdir -p "$XDG_CONFIG_HOME/dolmi"
cat >"$XDG_CONFIG_HOME/dolmi/registry.reg" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\software\\로컬 응용 프로그램 마법사에서 생성된 응용 프로그램\\Dolmi\\Recent File List]
"File1"="$files/kept"
EOF

e2e_start_dolmi missing
box=$(e2e_wait_window Dolmi)
e2e_expect_no_window ' - Dolmi$'

# Nothing but the box is drawn: the screen outside it is the bare root.
read -r bx by < <(e2e_window_origin "$box")
read -r bw bh < <(e2e_window_size "$box")
e2e_capture "$shot"
for probe in "2 2" "$((E2E_SCREEN_WIDTH - 3)) 2" "2 $((E2E_SCREEN_HEIGHT - 3))" \
    "$((bx - 3)) $((by + bh / 2))" "$((bx + bw / 2)) $((by - 3))"; do
    set -- $probe
    [ "$(e2e_pixel "$shot" "$1" "$2")" = 000000 ] ||
        e2e_fail "something besides the box is drawn at $1,$2"
done

e2e_keys "$box" Return
e2e_wait_exit
e2e_expect_no_window ' - Dolmi$'
[ ! -e missing ] || e2e_fail "the failed open created the file"
e2e_expect_recent "$files/kept"
echo "PASS"
