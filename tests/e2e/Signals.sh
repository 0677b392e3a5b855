#!/usr/bin/env bash
# Ending by signal is ending the session: SIGTERM, SIGHUP and SIGINT (sent at
# logout, by service managers, by Ctrl+C in a terminal) close whatever box is
# open with its cancel answer, the program ends by itself with status 0 (1
# when it was a start-up that failed), never by the signal, and the exit step
# writes the recent-file list of the run. A lost display ends the program
# too, with status 1, after the same end and the exit step.
#
#   Signals.sh startup   the boxes of a start-up that ends there
#   Signals.sh boxes     each box of a running program, nested or not, and
#                        the open menus
#   Signals.sh display   the X server goes away under the program
#
# Every row runs once with each signal; all rows of a group but the display
# ones share one X server under a window manager.
source "$(dirname "$0")/lib.sh"

group=${1:?which rows: startup, boxes or display}
files="$E2E_WORK/files"
mkdir -p "$files/folder"
cd "$files"
e2e_write_points good 10 10
e2e_write_points other 20 20
printf '\001\000\000' >short
mkfifo pipe
reg="$XDG_CONFIG_HOME/dolmi/registry.reg"

# The list that every run starts with: a file and one that has gone.
store_list() {
    mkdir -p "$XDG_CONFIG_HOME/dolmi"
    cat >"$reg" <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\software\\로컬 응용 프로그램 마법사에서 생성된 응용 프로그램\\Dolmi\\Recent File List]
"File1"="$files/other"
"File2"="$files/gone"
EOF
}

# Nothing in the folder was made, written or removed.
expect_files_kept() {
    e2e_expect_points good 10 10
    e2e_expect_points other 20 20
    [ "$(od -An -tx1 short | tr -d ' \n')" = 010000 ] || e2e_fail "the short file changed"
    [ -p pipe ] || e2e_fail "the pipe is no longer a pipe"
    [ "$(ls -A)" = "$(printf '%s\n' folder good other pipe short)" ] ||
        e2e_fail "the folder holds other files: $(ls -A | tr '\n' ' ')"
}

# Waits until N visible windows have that exact title.
wait_windows() {
    local n=$1 title=$2
    e2e_wait_for "$n windows titled '$title'" eval \
        "[ \"\$(xdotool search --onlyvisible --name '^$title\$' 2>/dev/null | wc -l)\" -ge $n ]"
}

# The program ended as it should: by itself, with that status, and without
# a report of the sanitizers (whose own status would pass for a failed
# start-up's).
expect_ended() {
    local what=$1 status=$2
    [ "$E2E_EXIT_STATUS" = "$status" ] ||
        e2e_fail "$what: the program ended with status $E2E_EXIT_STATUS, not $status"
    ! grep -E 'Sanitizer|runtime error:' "$E2E_WORK/dolmi.log" >/dev/null ||
        e2e_fail "$what: a sanitizer report"
}

# Save As onto an existing NAME from the main window WIN: the dialog's own
# replace question opens over the dialog.
ask_replace() {
    local win=$1 name=$2
    e2e_open_menu "$win" alt+f >/dev/null
    e2e_menu_keys a
    e2e_keys "$(e2e_wait_window "Save As")" ctrl+a
    xdotool type --delay 20 -- "$name"
    xdotool key Return
    wait_windows 2 "Save As"
}

# Opens the row's box over the running program; the window to wait for is
# printed by the caller's table.
open_box() {
    local row=$1 win
    case $row in
    startup-*)
        e2e_wait_window Dolmi >/dev/null
        e2e_expect_no_window ' - Dolmi$'
        return
        ;;
    esac
    win=$(e2e_wait_window "good - Dolmi")
    case $row in
    open-dialog)
        e2e_keys "$win" ctrl+o
        e2e_wait_window Open >/dev/null
        ;;
    open-failure)
        e2e_keys "$win" ctrl+o
        e2e_choose_file Open short
        e2e_wait_window Dolmi >/dev/null
        ;;
    recent-failure)
        # The third entry, the file that has gone.
        e2e_open_menu "$win" alt+f >/dev/null
        e2e_menu_keys 3
        e2e_wait_window Dolmi >/dev/null
        ;;
    save-as-dialog)
        e2e_open_menu "$win" alt+f >/dev/null
        e2e_menu_keys a
        e2e_wait_window "Save As" >/dev/null
        ;;
    replace-question)
        ask_replace "$win" other
        ;;
    save-failure)
        # The pipe is refused after the replace question is answered Yes.
        ask_replace "$win" pipe
        xdotool key alt+y
        e2e_wait_window Dolmi >/dev/null
        ;;
    menu)
        e2e_open_menu "$win" alt+f >/dev/null
        ;;
    bar-menu)
        # The floating tool bar's own menu, which runs a loop of its own.
        local frame fx fy
        frame=$(e2e_float_bar "$win" 300 250)
        read -r fx fy < <(e2e_window_origin "$frame")
        e2e_pointer_to $((fx + 30)) $((fy + 10))
        xdotool click 3
        e2e_wait_for "the bar's menu" e2e_menu_popup
        ;;
    about)
        e2e_keys "$win" alt+h a
        e2e_wait_window "Dolmi 정보" >/dev/null
        ;;
    save-question)
        # A click leaves the document unsaved; New asks about it.
        local vx vy
        read -r vx vy < <(e2e_view_origin "$win" "$E2E_WORK/shot.png")
        e2e_click $((vx + 60)) $((vy + 60))
        e2e_wait_pixel "$E2E_WORK/shot.png" $((vx + 64)) $((vy + 60)) 000000
        e2e_keys "$win" ctrl+n
        e2e_wait_window Dolmi >/dev/null
        ;;
    *) e2e_fail "no row $row" ;;
    esac
}

# One row: its name, the exit status, the list stored afterwards ("-": none),
# then the program's arguments.
run_row() {
    local row=$1 status=$2 list=$3 signal
    shift 3
    local -a expected=()
    [ "$list" = - ] || read -r -a expected <<<"$list"
    for signal in TERM HUP INT; do
        echo "--- $row, SIG$signal"
        store_list
        e2e_start_dolmi "$@"
        open_box "$row"
        kill -s "$signal" "$E2E_DOLMI_PID"
        e2e_wait_exit
        expect_ended "$row, SIG$signal" "$status"
        e2e_expect_recent "${expected[@]/#/$files/}"
        expect_files_kept
        [ "$row" != save-question ] || expect_recovered
    done
}

# The unsaved points of the save-question row went to a recovery file: the
# file's point and the clicked one.
expect_recovered() {
    e2e_expect_recovered 10 10 60 60
    rm -- "$E2E_RECOVERED"
}

# The display goes while the row's box is open: the program ends with
# status 1 (it was no choice of the user's) after the exit step.
run_display_row() {
    local row=$1 list=$2
    shift 2
    local -a expected=()
    read -r -a expected <<<"$list"
    echo "--- $row, the display lost"
    e2e_start_x
    store_list
    e2e_start_dolmi "$@"
    if [ "$row" = main-window ]; then
        e2e_wait_window "good - Dolmi" >/dev/null
    else
        open_box "$row"
    fi
    e2e_lose_display
    e2e_wait_exit
    expect_ended "$row, the display lost" 1
    e2e_expect_recent "${expected[@]/#/$files/}"
    expect_files_kept
}

case $group in
startup)
    e2e_start_x
    e2e_start_wm
    run_row startup-missing 1 "other gone" missing
    run_row startup-folder 1 "other gone" folder
    run_row startup-pipe 1 "other gone" pipe
    # Unregistering removes the settings and writes nothing back.
    run_row startup-unregister 0 - -Unregister
    ;;
boxes)
    e2e_start_x
    e2e_start_wm
    run_row open-dialog 0 "good other gone" good
    run_row open-failure 0 "good other gone" good
    # The failed entry goes as the box's OK returns: its caller ran on.
    run_row recent-failure 0 "good other" good
    run_row save-as-dialog 0 "good other gone" good
    run_row replace-question 0 "good other gone" good
    run_row save-failure 0 "good other gone" good
    run_row about 0 "good other gone" good
    run_row menu 0 "good other gone" good
    run_row bar-menu 0 "good other gone" good
    # A click marks the document modified, so New asks first.
    run_row save-question 0 "good other gone" good
    ;;
display)
    run_display_row main-window "good other gone" good
    run_display_row open-failure "good other gone" good
    run_display_row startup-missing "other gone" missing
    ;;
*) e2e_fail "no group $group" ;;
esac
echo "PASS"
