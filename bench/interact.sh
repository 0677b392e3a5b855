#!/usr/bin/env bash
# Measures one program while it runs: the system calls and the CPU time of
# its pointer moves over the view, clicks, exposes and File-menu openings
# with 100 points, its CPU while the pointer rests on a tool-bar button, the
# time from a click to the new point's pixels on a display 10 ms away (through
# dolmi_xproxy), and the wall time from launch to the settled first frame.
#
#   bench/interact.sh BUILD_DIR WORK_DIR PROGRAM POINTS_FILE [instr]
#
# With "instr" it counts instructions instead, under callgrind: the program
# runs under valgrind with the hook's counter control (DOLMI_BENCH_CG_FIFO),
# and each batch (moves, clicks, exposes, menu openings, three seconds at
# rest on a tool-bar button) runs between a zeroing of the counters and a
# dump; it prints the instructions per event of each.
#
# Prints "name value" lines. Runs on the X server of $DISPLAY with no window
# manager; bench/run.sh calls it for Dolmi and for the baseline alike.
set -euo pipefail

build=$1 work=$2 prog=$3 points=$4 mode=${5:-}
hook=$build/bench/libdolmi_first_paint.so
xdrive=$build/bench/dolmi_bench_xdrive
xproxy=$(find "$build" -name dolmi_xproxy -type f -perm -u+x -print -quit)
server=$DISPLAY
mkdir -p "$work"

moves=200 clicks=50 exposes=40 menus=15 settle_runs=${DOLMI_BENCH_SETTLE_RUNS:-11}
# Pauses between events, in seconds; under callgrind the program runs about
# fifty times slower, and every event must be handled before the next comes.
slow=1 runner='' start_pause=1.5 after_pause=0.3
move_gap=0.01 click_gap=0.04 expose_gap_ms=25 menu_gap=0.15
if [ "$mode" = instr ]; then
    slow=10 start_pause=15 after_pause=3 moves=100 clicks=20 exposes=20 menus=5
    move_gap=0.1 click_gap=0.4 expose_gap_ms=300 menu_gap=2.5
    runner="valgrind --tool=callgrind --callgrind-out-file=$work/cg.out"
fi
pid='' strace_pid='' proxy_pid=''
finish() {
    for p in $strace_pid $pid $proxy_pid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
}
trap finish EXIT

fail() { echo "interact.sh: $*" >&2; exit 1; }

# Starts the program on display $1 with the hook reporting its geometry.
start() {
    rm -f "$work/geometry"
    DISPLAY=$1 DOLMI_BENCH_MODE=stay DOLMI_BENCH_OUT="$work/geometry" LD_PRELOAD=$hook \
        $runner "$prog" "$2" >"$work/program.log" 2>&1 &
    pid=$!
    for _ in $(seq $((200 * slow))); do
        [ -s "$work/geometry" ] && break
        kill -0 "$pid" 2>/dev/null || fail "$prog ended: $(tail -n 3 "$work/program.log")"
        sleep 0.05
    done
    [ -s "$work/geometry" ] || fail "$prog showed no window"
    sleep $start_pause # the start-up's last paints and timers
    read -r _ vx vy vw vh < <(grep '^view ' "$work/geometry")
    read -r _ mx my mw mh < <(grep '^menu ' "$work/geometry")
    read -r _ tx ty _ th < <(grep '^toolbar ' "$work/geometry")
}
stop() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}

# CPU time of every thread of the program so far, in nanoseconds.
cpu_ns() {
    cat /proc/"$pid"/task/*/schedstat | awk '{s += $1} END {printf "%.0f", s}'
}
# Runs an action and prints the program's CPU time during it and 300 ms after.
cpu_of() {
    local before after
    before=$(cpu_ns)
    "$@"
    sleep 0.3
    after=$(cpu_ns)
    echo $((after - before))
}
# Runs an action and prints the system calls of every thread of the program
# during it and 300 ms after.
calls_of() {
    local tasks=() t
    for t in /proc/"$pid"/task/*; do tasks+=(-p "${t##*/}"); done
    strace -c -o "$work/strace.c" "${tasks[@]}" 2>/dev/null &
    strace_pid=$!
    sleep 0.5 # attached
    "$@"
    sleep 0.3
    kill -INT "$strace_pid"
    wait "$strace_pid" 2>/dev/null || true
    strace_pid=
    awk '$NF == "total" {print $4}' "$work/strace.c"
}

move_batch() {
    local args=() i
    for ((i = 0; i < moves; i++)); do
        args+=(mousemove $((vx + 300 + (i % 2) * 7)) $((vy + 300 + (i % 2) * 3)) sleep "$move_gap")
    done
    xdotool "${args[@]}"
}
click_batch() {
    local args=(mousemove $((vx + 320)) $((vy + 330)) sleep 0.2) i
    for ((i = 0; i < clicks; i++)); do args+=(click 1 sleep "$click_gap"); done
    xdotool "${args[@]}"
}
expose_batch() {
    "$xdrive" cover $((vx + 50)) $((vy + 50)) $((vw - 100)) $((vh - 100)) "$exposes" "$expose_gap_ms"
}
# Opens the File menu with a click on its title and closes it with another.
menu_batch() {
    local args=(mousemove $((mx + mw / 2)) $((my + mh / 2)) sleep 0.2) i
    for ((i = 0; i < menus; i++)); do args+=(click 1 sleep "$menu_gap" click 1 sleep "$menu_gap"); done
    xdotool "${args[@]}"
}

per() { awk -v a="$1" -v n="$2" -v s="${3:-1}" 'BEGIN {printf "%.2f", a / n / s}'; }

# Instructions of the program (every thread) during an action and the
# settling after it, less the hook's own for a zeroing and a dump with nothing
# between (cg_empty), per event. A dump also zeroes the counters of every
# thread (a zeroing alone would reach only the hook's thread), so a batch
# starts with a dump of its own that is left unread.
cg_command() {
    local n
    n=$(wc -l <"$work/cg.ack")
    echo "$1" >"$work/cg.fifo"
    for _ in $(seq 600); do
        [ "$(wc -l <"$work/cg.ack")" -gt "$n" ] && return 0
        sleep 0.05
    done
    fail "callgrind did not answer \"$1\""
}
cg_count() { # the dump named $1
    local f
    for f in "$work"/cg.out.*; do
        if grep -h "^desc: Trigger: Client Request: $1\$" "$f" >/dev/null; then
            awk '/^summary:/ {print $2}' "$f"
        fi
    done | awk '{s += $1} END {print s + 0}'
}
cg_empty=0
instr_of() { # name events action...
    local name=$1 events=$2
    shift 2
    cg_command "d before-$name"
    "$@"
    sleep $after_pause
    cg_command "d $name"
    echo "${name}_instr $(awk -v a="$(cg_count "$name")" -v b="$cg_empty" -v n="$events" 'BEGIN {printf "%.0f", (a - b) / n}')"
}
rest() { sleep 3; }
if [ "$mode" = instr ]; then
    rm -f "$work"/cg.out* "$work/cg.fifo"
    mkfifo "$work/cg.fifo"
    : >"$work/cg.ack"
    export DOLMI_BENCH_CG_FIFO=$work/cg.fifo DOLMI_BENCH_CG_ACK=$work/cg.ack
    [ -z "${DOLMI_BENCH_PREPARE:-}" ] || $DOLMI_BENCH_PREPARE
    start "$server" "$points"
    cg_command "d before-empty"
    cg_command "d empty"
    cg_empty=$(cg_count empty)
    echo "hook_instr $cg_empty"
    instr_of move $moves move_batch
    instr_of click $clicks click_batch
    instr_of expose $exposes expose_batch
    instr_of menu $menus menu_batch
    # The prompt and the tip show, then nothing moves.
    xdotool mousemove $((tx + 20)) $((ty + th / 2))
    sleep $start_pause
    instr_of rest 3 rest
    stop
    exit 0
fi

start "$server" "$points"
c=$(calls_of move_batch); echo "move_calls $(per "$c" $moves)"
n=$(cpu_of move_batch); echo "move_cpu_ms $(per "$n" $moves 1e6)"
c=$(calls_of click_batch); echo "click_calls $(per "$c" $clicks)"
n=$(cpu_of click_batch); echo "click_cpu_ms $(per "$n" $clicks 1e6)"
c=$(calls_of expose_batch); echo "expose_calls $(per "$c" $exposes)"
n=$(cpu_of expose_batch); echo "expose_cpu_ms $(per "$n" $exposes 1e6)"
c=$(calls_of menu_batch); echo "menu_calls $(per "$c" $menus)"
n=$(cpu_of menu_batch); echo "menu_cpu_ms $(per "$n" $menus 1e6)"
# Resting on the first tool-bar button: its prompt shows, then nothing moves.
xdotool mousemove $((tx + 20)) $((ty + th / 2))
sleep 1.5
n=$(cpu_of sleep 3); echo "rest_cpu_ms_per_s $(per "$n" 3.3 1e6)"
stop

# A click on a display 10 ms away: 5 ms each way through the proxy. The
# program starts with 80 points, so that each click adds one; the new discs
# go on a row below the file's points.
"$xproxy" --one-way-ms 5 >"$work/proxy.display" 2>"$work/proxy.log" &
proxy_pid=$!
for _ in $(seq 100); do grep -q '^[0-9]' "$work/proxy.display" 2>/dev/null && break; sleep 0.05; done
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
few=$work/points80
{
    bytes=$(le32 80)
    for ((i = 0; i < 80; i++)); do bytes+=$(le32 $((10 + (i * 37) % 600)))$(le32 $((10 + (i * 53) % 400))); done
    printf '%b' "$bytes"
} >"$few"
# Its own copy of the settings, so that the 80-point file joins no recent-file
# list that the later runs show in their File menu.
latency_config=$work/latency-config
rm -rf "$latency_config"
mkdir -p "$latency_config"
config=${XDG_CONFIG_HOME:-$HOME/.config}
[ ! -d "$config/dolmi" ] || cp -a "$config/dolmi" "$latency_config/"
XDG_CONFIG_HOME=$latency_config start ":$(head -n 1 "$work/proxy.display")" "$few"
"$xdrive" latency $((vx + 40)) $((vy + 450)) 30 15 >"$work/latency"
echo "remote_click_ms $(sort -n "$work/latency" | sed -n 8p)"
stop
kill "$proxy_pid" 2>/dev/null || true
wait "$proxy_pid" 2>/dev/null || true
proxy_pid=

# From launch to the settled first frame: the last paint of the main window
# after which nothing paints for half a second. The median of the runs.
for ((i = 0; i < settle_runs; i++)); do
    [ -z "${DOLMI_BENCH_PREPARE:-}" ] || $DOLMI_BENCH_PREPARE
    rm -f "$work/settled"
    DOLMI_BENCH_MODE=settle DOLMI_BENCH_OUT="$work/settled" DOLMI_BENCH_T0=$(date +%s%N) \
        LD_PRELOAD=$hook "$prog" "$points" >/dev/null 2>&1 || true
    cat "$work/settled"
done | sort -n | awk '{v[NR] = $1} END {print "settled_ms", v[int((NR + 1) / 2)]}'
