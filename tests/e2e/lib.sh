# shellcheck shell=bash
# Helpers for the end-to-end tests: a private X server, the installed
# program, its windows, clicks, keys and screen captures. Source this file;
# every helper fails the test (exit 1) with a message when it cannot do its job.
#
#   e2e_start_x              starts Xvfb on a display it picks itself, sets DISPLAY
#   e2e_lose_display         ends that X server, as when the display goes away
#   e2e_start_wm             starts openbox on that display, once it manages windows
#   e2e_active_window        prints the window that has the keyboard focus
#   e2e_start_weston         starts the Wayland compositor weston on that display
#   e2e_sync_weston_pointer  puts weston's pointer where X's is
#   e2e_pointer_to X Y       moves the pointer there (at once if it is there)
#   e2e_start_dolmi ARGS...  runs the program with the test's own XDG_CONFIG_HOME
#                            and XDG_DATA_HOME (SIGINT not ignored, as in a
#                            terminal)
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
#   e2e_stop PID [SIGNAL]    ends a process that the test started
#   e2e_wait_for WHAT CMD... polls CMD until it succeeds; fails naming WHAT
#   e2e_within WHAT CMD...   runs CMD, which may block; fails naming WHAT if
#                            it fails or is still running at the time limit
#
# The time limit: every wait polls for its condition until the test's limit
# E2E_TIMEOUT (seconds from the start) passes; no step has a budget of its
# own. CMake passes the limit a little below CTest's own limit for the test,
# so that a wait that never ends fails with its message before CTest ends the
# test. It is a hang check, not a speed goal: a slow machine meets it.
#
# Windows, dialogs and the view:
#   e2e_wait_gone TITLE      waits until no visible window has that exact title
#   e2e_expect_no_window REGEX  fails if a visible window's title matches REGEX
#   e2e_window_size WIN      prints the window's size as "W H"
#   e2e_view_origin WIN FILE prints the screen point of the view's client
#                            point 0, 0 as "X Y", read from captures into FILE
#   e2e_view_origin_in FILE X Y W H  the same for a view within that rectangle
#   e2e_view_settled_in FILE  the view's place on the whole screen, the same
#                            in two captures, into E2E_VIEW as "X Y"; a status
#   e2e_toolbar_buttons WIN FILE  prints the screen centre of each tool-bar
#                            button as "X Y", one a line, left to right
#   e2e_button_images FILE X Y W  the same for the band of 18 rows from X, Y
#   e2e_drag X Y TX TY       drags with the left button from X, Y to TX, TY
#   e2e_small_frame WIN      prints the small frame of WIN's floating tool bar
#   e2e_float_bar WIN X Y    floats WIN's tool bar to view point X, Y and
#                            prints its small frame
#   e2e_frame_rect WIN       prints the window manager's frame as "X Y W H"
#   e2e_choose_file TITLE NAME  types NAME into the file dialog of that title
#                            and accepts it with Enter
#   e2e_answer KEY           answers the box captioned "Dolmi" (the question
#                            whether to save, a failure message) with a key:
#                            alt+y, alt+n, Escape, Return
#   e2e_answer_no_until WHAT CMD...  on Wayland: types alt+n at the box
#                            captioned "Dolmi" until CMD succeeds; fails naming WHAT
#   e2e_program_gone         whether the program has ended
#   e2e_open_menu WIN KEYS   opens a menu with KEYS and prints its pop-up window
#   e2e_menu_keys KEY...     types keys into the open pop-up menu
#   e2e_wait_menu_closed     waits until no pop-up menu is shown
#   e2e_expect_blank FILE X Y  checks that no circle is drawn around X, Y
#
# Point files and settings:
#   e2e_write_points FILE X Y ...   writes a point file of these points
#   e2e_expect_points FILE X Y ...  checks a point file's bytes exactly
#   e2e_expect_recent PATH ...      checks the stored recent-file list
#   e2e_expect_recovered X Y ...    checks that one recovery file exists and
#                            holds these points; its path in E2E_RECOVERED
#   e2e_expect_recovery_said TITLE  checks that standard error named that
#                            file as the one of the document TITLE

set -euo pipefail

E2E_TIMEOUT=${E2E_TIMEOUT:-570}
E2E_DEADLINE=$((SECONDS + E2E_TIMEOUT))
E2E_SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
E2E_SCREEN_WIDTH=1024
E2E_SCREEN_HEIGHT=768
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/dolmi-e2e.XXXXXX")
E2E_XVFB_PID=
E2E_DOLMI_PID=
E2E_WM_PID=
E2E_WESTON_PID=
E2E_PLATFORM= # the program's Qt platform; its own choice when empty
# The program's settings live here for the whole test, across its runs; a
# test may put a settings file here before the first start.
export XDG_CONFIG_HOME="$E2E_WORK/config"
# Recovery files of unsaved points go here, never to the user's own folder.
export XDG_STATE_HOME="$E2E_WORK/state"
# And the desktop's data (the recent files that Dolmi adds to).
export XDG_DATA_HOME="$E2E_WORK/data"

e2e_fail() {
    echo "FAIL: $*" >&2
    if [ -n "$E2E_XVFB_PID" ] && [ -n "${DISPLAY:-}" ]; then
        # The screen as it was, for whoever reads the log.
        local keep
        keep="${TMPDIR:-/tmp}/dolmi-e2e-failure-$(basename "$0" .sh).png"
        import -window root "$keep" 2>/dev/null && echo "screen at the failure: $keep" >&2
    fi
    if [ -n "$E2E_DOLMI_PID" ] && ! kill -0 "$E2E_DOLMI_PID" 2>/dev/null; then
        if [ "$BASHPID" = $$ ]; then
            local status=0
            wait "$E2E_DOLMI_PID" 2>/dev/null || status=$?
            echo "the program had ended, with status $status" >&2
        else
            echo "the program had ended" >&2
        fi
    fi
    if [ -n "$E2E_XVFB_PID" ] && ! kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        echo "the X server on $DISPLAY had ended" >&2
    elif [ -n "$E2E_XVFB_PID" ] && ! xdpyinfo >/dev/null 2>&1; then
        echo "the X server on $DISPLAY takes no connections; its socket: $(ls -l "/tmp/.X11-unix/X${DISPLAY#:}" 2>&1)" >&2
    fi
    if [ -s "$E2E_WORK/xvfb.log" ]; then
        echo "--- the X server's output:" >&2
        tail -n 20 "$E2E_WORK/xvfb.log" >&2
    fi
    if [ -s "$E2E_WORK/dolmi.log" ]; then
        echo "--- the program's output:" >&2
        tail -n 40 "$E2E_WORK/dolmi.log" >&2
    fi
    exit 1
}

# Ends a process that the test started and reaps it: asked first (SIGTERM,
# or SIGNAL), then made to (SIGKILL) if it is still there a few seconds later,
# so that a failing test ends at once, whatever state it left the process in.
e2e_stop() {
    local pid=$1 signal=${2:-TERM} i
    [ -n "$pid" ] || return 0
    kill -s "$signal" "$pid" 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
    # A program still running now belongs to a failed test, and may be one
    # that a stop signal no longer ends.
    e2e_stop "$E2E_DOLMI_PID" KILL
    local pid
    for pid in "$E2E_WESTON_PID" "$E2E_WM_PID" "$E2E_XVFB_PID"; do
        e2e_stop "$pid"
    done
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# Whether the test's time limit is still ahead.
e2e_in_time() {
    [ $SECONDS -lt $E2E_DEADLINE ]
}

# Polls a command until it succeeds or the time limit passes.
e2e_wait_for() {
    local what=$1
    shift
    until "$@" >/dev/null 2>&1; do
        e2e_in_time || e2e_fail "timed out waiting for $what"
        sleep 0.1
    done
}

# Runs a command that waits by itself (xdotool's --sync); ends it at the
# time limit.
e2e_within() {
    local what=$1 status=0
    shift
    e2e_in_time || e2e_fail "no time left for $what"
    timeout -k 5 $((E2E_DEADLINE - SECONDS)) "$@" || status=$?
    [ $status = 0 ] || [ $status = 124 ] || e2e_fail "$what failed (status $status)"
    [ $status = 0 ] || e2e_fail "timed out waiting for $what"
}

# Ends the X server under the running program: the display goes away.
e2e_lose_display() {
    e2e_stop "$E2E_XVFB_PID"
    E2E_XVFB_PID=
}

# The server picks a free display itself and writes its number to the file
# of -displayfd once it takes connections, so no two tests can pick the same
# one. Without -noreset the server resets whenever its last client leaves
# (an xdotool call, a run of the program), and drops any client that is
# connecting meanwhile.
e2e_start_x() {
    local numfile="$E2E_WORK/display" n
    : >"$numfile"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN_WIDTH}x${E2E_SCREEN_HEIGHT}x24" -nolisten tcp -noreset \
        3>"$numfile" >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_for_quiet grep -q '^[0-9][0-9]*$' "$numfile" || {
        cat "$E2E_WORK/xvfb.log" >&2
        e2e_fail "Xvfb did not start"
    }
    n=$(head -n 1 "$numfile")
    export DISPLAY=":$n"
    kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb ended at once"
}

# openbox with its default settings and no configuration of the user's: it
# reads its files from the test's own folders. It manages the screen once it
# has set _NET_SUPPORTING_WM_CHECK on the root window.
e2e_start_wm() {
    mkdir -p "$E2E_WORK/wm-config" "$E2E_WORK/wm-data"
    XDG_CONFIG_HOME="$E2E_WORK/wm-config" XDG_DATA_HOME="$E2E_WORK/wm-data" \
        openbox --sm-disable >"$E2E_WORK/wm.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_for_quiet e2e_wm_running || {
        cat "$E2E_WORK/wm.log" >&2
        e2e_fail "openbox did not start"
    }
}

e2e_wm_running() {
    kill -0 "$E2E_WM_PID" 2>/dev/null &&
        [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *'window id'* ]]
}

# The window that has the focus, as the window manager reports it.
e2e_active_window() {
    xdotool getactivewindow 2>/dev/null
}

# Weston, the Wayland compositor, as a window of the private X server that
# fills its screen: its input comes from the X server, so xdotool drives it.
# No panel, a plain dark background; sets WAYLAND_DISPLAY.
e2e_start_weston() {
    export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
    mkdir -p -m 700 "$XDG_RUNTIME_DIR"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xff303030\n' >"$E2E_WORK/weston.ini"
    weston --config="$E2E_WORK/weston.ini" --backend=x11-backend.so --use-pixman \
        --width="$E2E_SCREEN_WIDTH" --height="$E2E_SCREEN_HEIGHT" --socket=wayland-dolmi \
        >"$E2E_WORK/weston.log" 2>&1 &
    E2E_WESTON_PID=$!
    e2e_wait_for_quiet test -S "$XDG_RUNTIME_DIR/wayland-dolmi" || {
        cat "$E2E_WORK/weston.log" >&2
        e2e_fail "weston did not start"
    }
    e2e_wait_for "weston's window" e2e_weston_shown
    export WAYLAND_DISPLAY=wayland-dolmi
    E2E_PLATFORM=wayland
    # The program's widgets draw in memory (shared-memory buffers); with no
    # buffer integration by that name Qt loads no GPU driver, which it would
    # unload again at exit, out of the leak checker's reach.
    export QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=shm-only
}

e2e_weston_shown() {
    [[ $(xwininfo -root -tree) == *'"Weston Compositor'* ]]
}

# Weston follows the X pointer's moves, not its place: pushed against two
# opposite corners, its pointer and X's meet at the top left. Call it once
# a window shows on weston (weston takes the pointer from then on for sure).
e2e_sync_weston_pointer() {
    local corner
    for corner in "0 0" "$((E2E_SCREEN_WIDTH - 1)) $((E2E_SCREEN_HEIGHT - 1))" "0 0"; do
        # shellcheck disable=SC2086
        e2e_pointer_to $corner
        sleep 0.1
    done
}

# Moves the pointer to X, Y and waits until it is there. (xdotool's synced
# move to where the pointer already is waits for a move that never comes.)
e2e_pointer_to() {
    [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]] ||
        e2e_within "the pointer to move to $1,$2" xdotool mousemove --sync "$1" "$2"
}

# Like e2e_wait_for, with a status instead of a failure.
e2e_wait_for_quiet() {
    until "$@" >/dev/null 2>&1; do
        e2e_in_time || return 1
        sleep 0.1
    done
}

e2e_start_dolmi() {
    [ -x "${DOLMI:-}" ] || e2e_fail "DOLMI does not name the installed program"
    mkdir -p "$XDG_CONFIG_HOME"
    unset QT_QPA_PLATFORM
    [ -z "${E2E_PLATFORM:-}" ] || export QT_QPA_PLATFORM="$E2E_PLATFORM"
    # As from a terminal: a script's background job would ignore SIGINT.
    env --default-signal=INT "$DOLMI" "$@" >"$E2E_WORK/dolmi.log" 2>&1 &
    E2E_DOLMI_PID=$!
}

# The window's top left corner on the screen, as "X Y".
e2e_window_origin() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

e2e_wait_window() {
    local title=$1
    e2e_wait_for "a window titled '$title'" xdotool search --onlyvisible --name "^$title\$"
    local ids
    ids=$(xdotool search --onlyvisible --name "^$title\$")
    echo "${ids%%$'\n'*}"
}

e2e_click() {
    e2e_pointer_to "$1" "$2"
    xdotool click 1
}

e2e_keys() {
    local win=$1
    shift
    e2e_within "window $win to take the focus" xdotool windowfocus --sync "$win"
    xdotool key --delay 100 "$@"
}

# The capture is kept twice: as FILE (PNG) and as FILE.rgb, the raw bytes
# of the screen, which e2e_pixel reads without decoding the picture again.
e2e_capture() {
    import -window root "$1"
    convert "$1" -depth 8 "rgb:$1.rgb"
}

e2e_pixel() {
    local file=$1 x=$2 y=$3
    [ -s "$file.rgb" ] || convert "$file" -depth 8 "rgb:$file.rgb"
    od -An -tx1 -v -j $(((y * E2E_SCREEN_WIDTH + x) * 3)) -N 3 "$file.rgb" | tr -d ' \n'
}

# Prints the colours of a rectangle of a capture as rrggbb, one pixel a
# line, row by row: W by H pixels from X, Y.
e2e_pixels() {
    local file=$1 x=$2 y=$3 w=$4 h=$5
    convert "$file" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 rgb:- | od -An -tx1 -v -w3 | tr -d ' '
}

e2e_wait_exit() {
    while kill -0 "$E2E_DOLMI_PID" 2>/dev/null; do
        e2e_in_time || e2e_fail "the program did not end"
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
    while :; do
        e2e_capture "$file"
        [ "$(e2e_pixel "$file" "$x" "$y")" = "$colour" ] && return 0
        e2e_in_time || e2e_fail "pixel $x,$y never became $colour"
        sleep 0.1
    done
}

e2e_window_size() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}'
}

e2e_has_window() {
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

e2e_wait_gone() {
    local title=$1
    e2e_wait_for "the window titled '$title' to go" eval "! e2e_has_window '^$title\$'"
}

e2e_expect_no_window() {
    local pattern=$1 ids
    ids=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)
    [ -z "$ids" ] || e2e_fail "a window titled '$(xdotool getwindowname ${ids%%$'\n'*})' is shown"
}

# The view is the white area that fills the middle of the main window, with a
# sunken edge around it: its left edge is the first white pixel of the
# window's middle row, its top the last white one going up from there. Points
# closer than 7 pixels to the view's left edge would hide it; the tests place
# none there. Waits until the view has painted.
e2e_view_origin() {
    local win=$1 file=$2 wx wy ww wh
    read -r wx wy < <(e2e_window_origin "$win")
    read -r ww wh < <(e2e_window_size "$win")
    e2e_view_origin_in "$file" "$wx" "$wy" "$ww" "$wh" || e2e_fail "the view of window $win never painted"
}

# The same within the rectangle W by H from X, Y of the screen, for a window
# that X does not know (one on a Wayland compositor); a status, no failure.
e2e_view_origin_in() {
    local file=$1 wx=$2 wy=$3 ww=$4 wh=$5 left top
    while :; do
        e2e_capture "$file"
        # awk reads to the end: leaving early could end od by SIGPIPE.
        left=$(e2e_pixels "$file" "$wx" $((wy + wh / 2)) $((ww / 2)) 1 | awk '!n && $1 == "ffffff" { print NR - 1; n = 1 }')
        if [ -n "$left" ]; then
            top=$(e2e_pixels "$file" $((wx + left)) "$wy" 1 $((wh / 2 + 1)) |
                awk '{ c[NR - 1] = $1 } END { for (i = NR - 1; i >= 0 && c[i] == "ffffff"; i--) ; print i + 1 }')
            if [ "$top" -le $((wh / 2)) ]; then
                echo $((wx + left)) $((wy + top))
                return 0
            fi
        fi
        e2e_in_time || return 1
        sleep 0.1
    done
}

# The view's place on the whole screen once its window has settled (a
# compositor places a new window after it shows): the same in two captures,
# into E2E_VIEW (conditions of e2e_wait_for run in the test's shell).
e2e_view_settled_in() {
    local file=$1 first
    first=$(e2e_view_origin_in "$file" 0 0 "$E2E_SCREEN_WIDTH" "$E2E_SCREEN_HEIGHT") || return 1
    sleep 0.3
    [ "$(e2e_view_origin_in "$file" 0 0 "$E2E_SCREEN_WIDTH" "$E2E_SCREEN_HEIGHT")" = "$first" ] || return 1
    E2E_VIEW=$first
}

# Finds the tool-bar buttons by their pictures: in the band of the docked
# tool bar just above the view, each run of columns holding dark pixels,
# separated from the next by more than 4 columns, is one button's image. The
# separators and the gripper are light grey lines and do not count.
e2e_toolbar_buttons() {
    local win=$1 file=$2 origin vy wx wy ww wh
    origin=$(e2e_view_origin "$win" "$file")
    read -r _ vy <<<"$origin"
    read -r wx wy < <(e2e_window_origin "$win")
    read -r ww wh < <(e2e_window_size "$win")
    e2e_button_images "$file" "$wx" $((vy - 24)) "$ww"
}

# The button images in a band 18 pixels high and W wide from X, Y of a
# capture, as e2e_toolbar_buttons finds them: their centres as "X Y".
e2e_button_images() {
    local file=$1 x=$2 band_top=$3 w=$4 band_height=18
    convert "$file" -crop "${w}x${band_height}+${x}+${band_top}" +repage -colorspace Gray -depth 8 gray:- |
        od -An -tu1 -v -w1 |
        awk -v w="$w" -v x0="$x" -v y="$((band_top + band_height / 2))" '
            { x = (NR - 1) % w; if (!(x in m) || $1 < m[x]) m[x] = $1 }
            END {
                start = -1
                for (x = 0; x < w; x++) {
                    if (m[x] >= 144) continue
                    if (start >= 0 && x - last > 4) { print x0 + int((start + last) / 2), y; start = -1 }
                    if (start < 0) start = x
                    last = x
                }
                if (start >= 0) print x0 + int((start + last) / 2), y
            }'
}

# Presses the left button at X, Y, moves in steps to TX, TY and releases it:
# a drag as a hand makes it, slow enough for the program to follow.
e2e_drag() {
    local x=$1 y=$2 tx=$3 ty=$4 i
    e2e_pointer_to "$x" "$y"
    xdotool mousedown 1
    for i in 1 2 3 4 5 6 7 8 9 10; do
        e2e_pointer_to $((x + (tx - x) * i / 10)) $((y + (ty - y) * i / 10))
        sleep 0.05
    done
    xdotool mouseup 1
}

# The small frame of the floating tool bar of the main window WIN: the
# program's one utility window.
e2e_small_frame() {
    local win=$1 id
    for id in $(xdotool search --onlyvisible --class '^dolmi$' 2>/dev/null); do
        [ "$id" != "$win" ] || continue
        [[ $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_UTILITY* ]] || continue
        echo "$id"
        return 0
    done
    return 1
}

# Floats WIN's docked tool bar: drags it by the empty part after its buttons
# to client point X, Y of the view, waits until its small frame is placed,
# and prints that frame's window.
e2e_float_bar() {
    local win=$1 x=$2 y=$3 shot="$E2E_WORK/float-bar.png" vx vy x7 y7 frame
    local -a buttons
    read -r vx vy < <(e2e_view_origin "$win" "$shot")
    mapfile -t buttons < <(e2e_toolbar_buttons "$win" "$shot")
    read -r x7 y7 <<<"${buttons[7]}"
    e2e_drag $((x7 + 60)) "$y7" $((vx + x)) $((vy + y))
    e2e_wait_for "the bar to float" e2e_small_frame "$win"
    frame=$(e2e_small_frame "$win")
    e2e_wait_for "the small frame to be placed" eval '[ "$(e2e_window_origin "$frame")" != "0 0" ]'
    echo "$frame"
}

# The window's frame as the window manager draws it: "X Y W H". (xwininfo's
# absolute corner: xdotool reports a framed window lower by its title bar.)
e2e_frame_rect() {
    local x y w h l r t b
    read -r x y w h < <(xwininfo -id "$1" | awk -F: '
        /Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 }
        /^ *Width/ { w = $2 } /^ *Height/ { h = $2 } END { print x, y, w, h }')
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# Qt's file dialog starts with the name field focused; the name replaces
# whatever it proposes.
e2e_choose_file() {
    local title=$1 name=$2 dialog
    dialog=$(e2e_wait_window "$title")
    e2e_keys "$dialog" ctrl+a
    xdotool type --delay 20 -- "$name"
    xdotool key Return
    e2e_wait_gone "$title"
}

e2e_answer() {
    local box
    box=$(e2e_wait_window Dolmi)
    e2e_keys "$box" "$1"
    e2e_wait_gone Dolmi
}

# On Wayland the box captioned "Dolmi" has no X window to find: No (Alt+N,
# which nothing else takes) is typed until CMD, what the answer lets happen,
# succeeds.
e2e_answer_no_until() {
    local what=$1
    shift
    e2e_wait_for "$what" e2e_no_then "$@"
}

e2e_no_then() {
    xdotool key alt+n
    "$@"
}

e2e_program_gone() {
    ! kill -0 "$E2E_DOLMI_PID" 2>/dev/null
}

# The program's visible pop-up menu, if one is open: a window that Qt maps
# past the window manager (override-redirect). Qt gives it no WM_NAME to
# search for, and its window type is not kept once it has been shown. Tool
# tips are such windows too: the tests keep the pointer off the tool bar
# while they use menus.
e2e_menu_popup() {
    local id state
    for id in $(xdotool search --onlyvisible --class '^dolmi$' 2>/dev/null); do
        state=$(xwininfo -id "$id" 2>/dev/null || true)
        if [[ $state == *"Override Redirect State: yes"* ]]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# Opens a menu with the keys given and prints the window of its pop-up.
e2e_open_menu() {
    local win=$1
    shift
    e2e_keys "$win" "$@"
    e2e_wait_for "the menu to open" e2e_menu_popup
    e2e_menu_popup
}

# Types keys into the open pop-up menu, which holds the keyboard; focusing
# the main window first could close it.
e2e_menu_keys() {
    xdotool key --delay 100 "$@"
}

e2e_wait_menu_closed() {
    e2e_wait_for "the menu to close" eval '! e2e_menu_popup'
}

e2e_expect_blank() {
    local file=$1 x=$2 y=$3 colour
    for colour in $(e2e_pixels "$file" $((x - 6)) $((y - 6)) 13 13); do
        [ "$colour" = ffffff ] || e2e_fail "something is drawn around $x,$y"
    done
}

# A point file: the count, then x and y of each point, all 32-bit signed
# little-endian integers.
e2e_le32() {
    local v=$(($1 & 0xffffffff))
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) $(((v >> 24) & 255))
}

e2e_point_bytes() {
    local bytes v
    bytes=$(e2e_le32 $(($# / 2)))
    for v in "$@"; do
        bytes+=$(e2e_le32 "$v")
    done
    printf '%b' "$bytes"
}

e2e_write_points() {
    local file=$1
    shift
    e2e_point_bytes "$@" >"$file"
}

e2e_expect_points() {
    local file=$1 expected
    shift
    expected="$E2E_WORK/expected.bin"
    e2e_point_bytes "$@" >"$expected"
    [ -f "$file" ] || e2e_fail "$file does not exist"
    cmp -s "$expected" "$file" ||
        e2e_fail "$file holds $(od -An -tx1 -v "$file" | tr -s ' \n' ' '), not $(od -An -tx1 -v "$expected" | tr -s ' \n' ' ')"
}

# The recent-file list as stored in the settings file, most recent first.
e2e_stored_recent() {
    local reg="$XDG_CONFIG_HOME/dolmi/registry.reg"
    [ -f "$reg" ] || return 0
    awk '/^\[/ { inlist = ($0 ~ /\\Dolmi\\Recent File List\]$/) }
         inlist && /^"File[0-9]+"=/ {
             n = $0; sub(/^"File/, "", n); sub(/".*/, "", n)
             v = $0; sub(/^"File[0-9]+"="/, "", v); sub(/"$/, "", v)
             print n "\t" v
         }' "$reg" | sort -n | cut -f2-
}

e2e_expect_recent() {
    local expected actual
    expected=$(printf '%s\n' "$@")
    [ $# -gt 0 ] || expected=
    actual=$(e2e_stored_recent)
    [ "$actual" = "$expected" ] ||
        e2e_fail "the stored recent-file list is '${actual//$'\n'/, }', not '${expected//$'\n'/, }'"
}

# (It counts the files alike with and without nullglob, which the tests set.)
e2e_expect_recovered() {
    local -a found=()
    local file
    for file in "$XDG_STATE_HOME"/dolmi/recovered-*.points; do
        [ ! -f "$file" ] || found+=("$file")
    done
    [ ${#found[@]} = 1 ] || e2e_fail "not one recovery file: ${found[*]}"
    e2e_expect_points "${found[0]}" "$@"
    E2E_RECOVERED=${found[0]}
}

# The line on standard error that names the recovery file of E2E_RECOVERED,
# for the document titled TITLE.
e2e_expect_recovery_said() {
    grep -qxF "dolmi: unsaved changes of \"$1\" kept in $E2E_RECOVERED" "$E2E_WORK/dolmi.log" ||
        e2e_fail "standard error does not name the recovery file: $(cat "$E2E_WORK/dolmi.log")"
}
