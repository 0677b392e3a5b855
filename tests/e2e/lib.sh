# Helpers for the end-to-end tests: a private X server, the installed
# program, its windows, clicks, keys and screen captures. Source this file;
# every helper fails the test (exit 1) with a message when it cannot do its job.
#
#   e2e_start_x              starts Xvfb on a display it picks itself, sets DISPLAY
#   e2e_start_dolmi ARGS...  runs the program with a fresh XDG_CONFIG_HOME
#   e2e_wait_window TITLE    waits for a visible window of that exact title
#   e2e_click X Y            clicks the left button at screen point X, Y
#   e2e_keys WIN KEY...      focuses the window and types keys (xdotool names)
#   e2e_window_origin WIN    prints the window's top left corner as "X Y"
#   e2e_capture FILE         captures the whole screen
#   e2e_pixel FILE X Y       prints the colour of a pixel as rrggbb
#   e2e_wait_pixel FILE X Y RRGGBB  captures until the pixel has that colour
#   e2e_expect_circle FILE X Y  checks a point's circle: a black outline
#                            from X-5 to X+4 and Y-5 to Y+4, white inside
#   e2e_wait_exit            waits for the program to end; its status in E2E_EXIT_STATUS
#   e2e_cleanup              stops what was started (installed as EXIT trap)

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-60}
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/dolmi-e2e.XXXXXX")
E2E_XVFB_PID=
E2E_DOLMI_PID=

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

e2e_cleanup() {
    if [ -n "$E2E_DOLMI_PID" ] && kill -0 "$E2E_DOLMI_PID" 2>/dev/null; then
        kill "$E2E_DOLMI_PID" 2>/dev/null || true
        wait "$E2E_DOLMI_PID" 2>/dev/null || true
    fi
    if [ -n "$E2E_XVFB_PID" ] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# Polls a command until it succeeds or the timeout passes.
e2e_wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + E2E_TIMEOUT))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || e2e_fail "timed out waiting for $what"
        sleep 0.1
    done
}

# The server picks a free display itself and writes its number to the file
# of -displayfd once it takes connections, so parallel tests never share or
# race for a display.
e2e_start_x() {
    local numfile="$E2E_WORK/display" n
    : >"$numfile"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numfile" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_for_quiet 30 grep -q '^[0-9][0-9]*$' "$numfile" || {
        cat "$E2E_WORK/xvfb.log" >&2
        e2e_fail "Xvfb did not start"
    }
    n=$(head -n 1 "$numfile")
    export DISPLAY=":$n"
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended at once"
}

# Like e2e_wait_for, with its own timeout and a status instead of a failure.
e2e_wait_for_quiet() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.1
    done
}

e2e_start_dolmi() {
    [ -x "${DOLMI:-}" ] || e2e_fail "DOLMI does not name the installed program"
    export XDG_CONFIG_HOME="$E2E_WORK/config"
    mkdir -p "$XDG_CONFIG_HOME"
    unset QT_QPA_PLATFORM
    "$DOLMI" "$@" >"$E2E_WORK/dolmi.log" 2>&1 &
    E2E_DOLMI_PID=$!
}

# The window's top left corner on the screen, as "X Y".
e2e_window_origin() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

e2e_wait_window() {
    local title=$1
    e2e_wait_for "a window titled '$title'" xdotool search --onlyvisible --name "^$title\$"
    xdotool search --onlyvisible --name "^$title\$" | head -n 1
}

e2e_click() {
    xdotool mousemove --sync "$1" "$2" click 1
}

e2e_keys() {
    local win=$1
    shift
    xdotool windowfocus --sync "$win"
    xdotool key --delay 100 "$@"
}

e2e_capture() {
    import -window root "$1"
}

e2e_pixel() {
    convert "$1" -format '%[hex:p{'"$2"','"$3"'}]' info: | tr 'A-F' 'a-f' | cut -c1-6
}

e2e_wait_exit() {
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while kill -0 "$E2E_DOLMI_PID" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || e2e_fail "the program did not end"
        sleep 0.1
    done
    E2E_EXIT_STATUS=0
    wait "$E2E_DOLMI_PID" || E2E_EXIT_STATUS=$?
    E2E_DOLMI_PID=
}

e2e_expect_circle() {
    local file=$1 x=$2 y=$3
    local probe expected actual
    # x y colour: the outline at both ends of the row and the column through
    # the centre, the background just outside them, white at the centre.
    for probe in "$((x - 5)) $y 000000" "$((x + 4)) $y 000000" \
        "$x $((y - 5)) 000000" "$x $((y + 4)) 000000" "$x $y ffffff" \
        "$((x - 6)) $y ffffff" "$((x + 5)) $y ffffff" \
        "$x $((y - 6)) ffffff" "$x $((y + 5)) ffffff"; do
        set -- $probe
        expected=$3
        actual=$(e2e_pixel "$file" "$1" "$2")
        [ "$actual" = "$expected" ] ||
            e2e_fail "pixel $1,$2 of the circle at $x,$y is $actual, not $expected"
    done
}

# Captures the screen into FILE until pixel X, Y has COLOUR (rrggbb).
e2e_wait_pixel() {
    local file=$1 x=$2 y=$3 colour=$4
    local deadline=$((SECONDS + E2E_TIMEOUT))
    while :; do
        e2e_capture "$file"
        [ "$(e2e_pixel "$file" "$x" "$y")" = "$colour" ] && return 0
        [ $SECONDS -lt $deadline ] || e2e_fail "pixel $x,$y never became $colour"
        sleep 0.1
    done
}
