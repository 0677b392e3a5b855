#!/usr/bin/env bash
# The end of the desktop session through a real session manager (XSMP, our
# own test one, $SESSION_MANAGER_TOOL): with points clicked, a log-out that
# allows questions asks whether to save them, and Cancel cancels the log-out
# with the points kept; one that allows none keeps them in a recovery file
# without a word on screen, and the program then ends when told to, with
# status 0. A No at the question lets the log-out go on and leaves no file.
source "$(dirname "$0")/lib.sh"

[ -x "${SESSION_MANAGER_TOOL:-}" ] || e2e_fail "SESSION_MANAGER_TOOL does not name the test session manager"
shot="$E2E_WORK/shot.png"
smlog="$E2E_WORK/sm.log"

e2e_start_x
e2e_start_wm

# The manager reads its commands from a pipe that this script holds open.
mkfifo "$E2E_WORK/sm.in"
"$SESSION_MANAGER_TOOL" <"$E2E_WORK/sm.in" >"$smlog" 2>&1 &
exec 7>"$E2E_WORK/sm.in"
e2e_wait_for "the session manager to listen" grep -q '^SESSION_MANAGER=' "$smlog"
SESSION_MANAGER=$(sed -n 's/^SESSION_MANAGER=//p' "$smlog")
export SESSION_MANAGER
sm_events() { grep -c -x -F "$1" "$smlog" || true; }
wait_event() { # the n-th report of an event
    e2e_wait_for "the session manager to see '$1' ($2)" eval "[ \"\$(sm_events '$1')\" -ge $2 ]"
}

e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
read -r vx vy < <(e2e_view_origin "$win" "$shot")
wait_event registered 1
e2e_click $((vx + 100)) $((vy + 100))
e2e_click $((vx + 150)) $((vy + 120))
e2e_wait_pixel "$shot" $((vx + 154)) $((vy + 120)) 000000

# A log-out that allows questions: the program asks, Cancel cancels it.
echo shutdown-any >&7
wait_event interact-request 1
e2e_answer Escape
wait_event "interact-done cancel=1" 1
wait_event "save-yourself-done success=0" 1
echo cancel >&7
e2e_wait_window "Untitled - Dolmi" >/dev/null
e2e_expect_circle "$shot" $((vx + 100)) $((vy + 100))
[ ! -e "$XDG_STATE_HOME/dolmi" ] || e2e_fail "the cancelled log-out left a recovery folder"

# A log-out that allows none: the points go to a recovery file, nothing is
# shown, and the program ends when the manager says so.
echo shutdown-none >&7
wait_event "save-yourself-done success=1" 1
shopt -s nullglob
e2e_expect_recovered 100 100 150 120
[ "$(sm_events interact-request)" = 1 ] || e2e_fail "the program asked to interact when it might not"
e2e_expect_no_window '^Dolmi$'
echo die >&7
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the end of the session ended the program with status $E2E_EXIT_STATUS"
e2e_expect_recovery_said Untitled

# No at the question: the log-out goes on, the points are dropped, no file.
rm -f "$E2E_RECOVERED"
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
wait_event registered 2
e2e_click $((vx + 100)) $((vy + 100))
e2e_wait_pixel "$shot" $((vx + 104)) $((vy + 100)) 000000
echo shutdown-any >&7
wait_event interact-request 2
e2e_answer alt+n
wait_event "interact-done cancel=0" 1
wait_event "save-yourself-done success=1" 2
echo die >&7
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the log-out after No ended the program with status $E2E_EXIT_STATUS"
left=("$XDG_STATE_HOME"/dolmi/*)
[ ${#left[@]} = 0 ] || e2e_fail "the points given up were kept: ${left[*]}"
exec 7>&-
echo "PASS"
