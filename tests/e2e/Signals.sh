#!/usr/bin/env bash
# Ending by signal is ending the session: SIGTERM and SIGHUP (sent at logout
# and by service managers) close the program without a question, with exit
# status 0, and the recent-file list of the run is written, also when a
# dialog is open. So is it when the X server goes away under the program.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
e2e_write_points first 10 10
e2e_write_points second 20 20
e2e_write_points third 30 30

e2e_start_x
expected=()
for signal in TERM HUP; do
    name=$([ "$signal" = TERM ] && echo first || echo second)
    e2e_start_dolmi "$name"
    e2e_wait_window "$name - Dolmi" >/dev/null
    kill -s "$signal" "$E2E_DOLMI_PID"
    e2e_wait_exit
    [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "SIG$signal ended the program with status $E2E_EXIT_STATUS"
    expected=("$files/$name" "${expected[@]}")
    e2e_expect_recent "${expected[@]}"
    # The files themselves are only read.
    e2e_expect_points "$files/$name" $([ "$name" = first ] && echo 10 10 || echo 20 20)
done

# A signal while a dialog is open: the dialog goes too, nothing is saved.
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
e2e_keys "$win" ctrl+s
e2e_wait_window "Save As" >/dev/null
kill -s TERM "$E2E_DOLMI_PID"
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "SIGTERM over the dialog ended with status $E2E_EXIT_STATUS"
e2e_expect_recent "${expected[@]}"
[ "$(ls -A "$files")" = "$(printf '%s\n' first second third)" ] ||
    e2e_fail "the signal left files behind: $(ls -A "$files")"

# The display connection breaks: Qt ends the program, the exit step runs.
e2e_start_dolmi third
e2e_wait_window "third - Dolmi" >/dev/null
kill "$E2E_XVFB_PID"
wait "$E2E_XVFB_PID" 2>/dev/null || true
E2E_XVFB_PID=
e2e_wait_exit
e2e_expect_recent "$files/third" "${expected[@]}"
echo "PASS"
