#!/usr/bin/env bash
# The file dialogs keep nothing on disk: after a file opened through Open and
# one saved through Save As, the user's configuration folders hold the
# program's own settings and nothing else; in particular no QtProject.conf,
# the file in which Qt's dialogs of every Qt program keep their history, last
# folder and side bar.
source "$(dirname "$0")/lib.sh"

export HOME="$E2E_WORK/home"
mkdir -p "$HOME"
files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
e2e_write_points alpha 100 100

e2e_start_x
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
e2e_keys "$win" ctrl+o
e2e_choose_file Open alpha
win=$(e2e_wait_window "alpha - Dolmi")
e2e_keys "$win" alt+f a
e2e_choose_file "Save As" beta
win=$(e2e_wait_window "beta - Dolmi")
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
e2e_expect_points beta 100 100

qt_files=$(find "$HOME" "$XDG_CONFIG_HOME" -name 'QtProject*')
[ -z "$qt_files" ] || e2e_fail "the file dialogs left Qt's settings: $qt_files"
others=$(find "$HOME/.config" "$XDG_CONFIG_HOME" -mindepth 1 ! -path "$XDG_CONFIG_HOME/dolmi" \
    ! -path "$XDG_CONFIG_HOME/dolmi/*" 2>/dev/null || true)
[ -z "$others" ] || e2e_fail "the configuration folders hold more than the program's settings: $others"
[ -s "$XDG_CONFIG_HOME/dolmi/registry.reg" ] || e2e_fail "the program's own settings are missing"
echo PASS
