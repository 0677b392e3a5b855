#!/usr/bin/env bash
# One real session of the installed program under valgrind's memcheck, on a
# private X server: open a point file from the command line, click two more
# points, save with Ctrl+S (through the temporary copy), then leave through
# File, Exit. Passes when the file holds the four points, the program ended
# normally and memcheck found no error in Dolmi's own code.
#
# A manual check, not part of the test command (it takes a minute or two):
#   DOLMI=build-rel/install/bin/dolmi bash tests/reliability/ValgrindSession.sh
# The full memcheck log is kept as $DOLMI_VALGRIND_LOG (default
# ./valgrind-session.log).
source "$(dirname "$0")/../e2e/lib.sh"

log=${DOLMI_VALGRIND_LOG:-$PWD/valgrind-session.log}
[ -x "${DOLMI:-}" ] || e2e_fail "DOLMI does not name the installed program"
command -v valgrind >/dev/null || e2e_fail "valgrind is not installed"

e2e_start_x
points="$E2E_WORK/points"
# Two points, (10, 20) and (300, 258): the worked example of the format.
printf '\x02\x00\x00\x00\x0a\x00\x00\x00\x14\x00\x00\x00\x2c\x01\x00\x00\x02\x01\x00\x00' >"$points"

export XDG_CONFIG_HOME="$E2E_WORK/config"
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --track-origins=yes --num-callers=30 \
    --log-file="$log" "$DOLMI" "$points" >"$E2E_WORK/dolmi.log" 2>&1 &
E2E_DOLMI_PID=$!

win=$(e2e_wait_window "points - Dolmi")
read -r wx wy < <(e2e_window_origin "$win")
shot="$E2E_WORK/shot.png"
# The loaded points are drawn once the view has painted.
e2e_wait_pixel "$shot" $((wx + 200)) $((wy + 200)) ffffff
e2e_click $((wx + 200)) $((wy + 200))
e2e_click $((wx + 240)) $((wy + 220))
e2e_wait_pixel "$shot" $((wx + 244)) $((wy + 220)) 000000
e2e_keys "$win" ctrl+s
# Four points: 4 + 4 * 8 bytes.
saved() { [ "$(stat -c %s "$points")" = 36 ]; }
e2e_wait_for "the save" saved
e2e_keys "$win" alt+f x
e2e_wait_exit
[ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
grep -q '^MFC.*\.TMP$' <<<"$(ls "$E2E_WORK")" && e2e_fail "a temporary copy was left"

summary=$(grep "ERROR SUMMARY" "$log" | tail -n 1)
echo "memcheck: $summary"
grep -E "definitely lost|indirectly lost|possibly lost" "$log" | tail -n 3 || true
# Error reports whose stack passes through Dolmi's own code (the framework's
# C... classes and Afx... functions, or the program's), as opposed to those
# wholly inside the system's libraries. The entry point lies under every
# stack and does not count.
own=$(awk '
    /^==[0-9]+== [A-Z0-9]/ { if (inblock && hit) n++; inblock = 1; hit = 0; next }
    /^==[0-9]+== *$/ { if (inblock && hit) n++; inblock = 0; hit = 0; next }
    inblock && /(at|by) 0x[0-9A-F]+: (C[A-Z][A-Za-z]+::|Afx[A-Za-z]+)/ && !/AfxWinMain\(/ { hit = 1 }
    END { if (inblock && hit) n++; print n + 0 }' "$log")
echo "error reports that pass through Dolmi's code: $own"
[ "$own" = 0 ] || e2e_fail "memcheck reported errors in Dolmi's code; see $log"
echo "PASS"
