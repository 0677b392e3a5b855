#!/usr/bin/env bash
# Command lines a new user might type, one row each: the toolkit's own
# options, names that are no regular files, a long name whose first 259
# characters name another file, a quote inside a name, ".." after a link and
# a missing file. Each row shows its window or its message and ends with the
# status it should; where a window shows, a click and File Save follow, and
# then every file of the folder holds what it should: the named file the new
# point, every other file its old bytes.
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files/sub" "$files/far/inner"
cd "$files"
shot="$E2E_WORK/shot.png"

e2e_write_points points 10 10
e2e_write_points q 5 5
e2e_write_points 'q"x' 6 6
ln -s far/inner link
e2e_write_points far/x 8 8
e2e_write_points x 9 9
mkfifo pipe
# A file whose full path is 259 characters long, and a longer name that
# begins with it.
prefix=$files/sub/
short=$prefix$(printf 'n%.0s' $(seq $((259 - ${#prefix}))))
[ ${#short} = 259 ] || e2e_fail "the short name is ${#short} characters long"
longer=$short-more
e2e_write_points "$short" 7 7
e2e_write_points "$longer" 20 20

# What each file holds: its name, then its points (nothing: the pipe).
declare -A contents=(
    [points]="10 10" [q]="5 5" ['q"x']="6 6" [far/x]="8 8" [x]="9 9"
    ["$short"]="7 7" ["$longer"]="20 20"
)

expect_files() {
    local name
    for name in "${!contents[@]}"; do
        # shellcheck disable=SC2086
        e2e_expect_points "$name" ${contents[$name]}
    done
    [ -p pipe ] || e2e_fail "the pipe is no longer a pipe"
    [ ! -e missing ] || e2e_fail "a file named missing was made"
    local count
    count=$(find . -mindepth 1 -not -path ./sub -not -path ./far -not -path ./far/inner | wc -l)
    # The point files, the link and the pipe.
    [ "$count" = $((${#contents[@]} + 2)) ] || e2e_fail "the folder holds other files: $(find . -mindepth 1 | tr '\n' ' ')"
}

# One row: what should show ("window TITLE" or "box"), the exit status, the
# file that a Save writes (or "-" for none), then the program's arguments.
run_case() {
    local expect=$1 status=$2 saved=$3
    shift 3
    echo "--- dolmi $*"
    e2e_start_dolmi "$@"
    if [ "$expect" = box ]; then
        local box
        box=$(e2e_wait_window Dolmi)
        e2e_expect_no_window ' - Dolmi$'
        e2e_keys "$box" Return
    else
        local title=${expect#window } win ox oy
        win=$(e2e_wait_window "$title")
        if [ "$saved" != - ]; then
            read -r ox oy < <(e2e_view_origin "$win" "$shot")
            # Away first: a move to where the pointer already is never ends.
            xdotool mousemove --sync 1 1
            e2e_click $((ox + 40)) $((oy + 50))
            e2e_wait_pixel "$shot" $((ox + 44)) $((oy + 50)) 000000
            e2e_keys "$win" ctrl+s
            contents[$saved]="${contents[$saved]} 40 50"
            e2e_wait_for "the save of $saved" e2e_holds_points "$saved" ${contents[$saved]}
        fi
        e2e_keys "$win" alt+f x
    fi
    e2e_wait_exit
    [ "$E2E_EXIT_STATUS" = "$status" ] ||
        e2e_fail "dolmi $* ended with status $E2E_EXIT_STATUS, not $status"
    expect_files
}

# Whether a point file holds exactly these points.
e2e_holds_points() {
    local file=$1
    shift
    e2e_point_bytes "$@" >"$E2E_WORK/wanted.bin"
    cmp -s "$E2E_WORK/wanted.bin" "$file"
}

e2e_start_x
run_case "window Untitled - Dolmi" 0 - -style fusion
run_case "window Untitled - Dolmi" 0 - -session 1234abcd_1
run_case "window points - Dolmi" 0 points -reverse points
run_case "window points - Dolmi" 0 points -style fusion -session 99 points
run_case box 1 - pipe
run_case box 1 - /dev/zero
run_case box 1 - missing
run_case "window ${longer##*/} - Dolmi" 0 "$longer" "$longer"
run_case box 1 - "$short-missing"
run_case 'window q"x - Dolmi' 0 'q"x' 'q"x'
run_case box 1 - 'q"y'
run_case "window x - Dolmi" 0 far/x link/../x
echo "PASS"
