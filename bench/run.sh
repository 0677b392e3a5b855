#!/usr/bin/env bash
# Measures Dolmi against its baseline and its floors and writes
# docs/performance.md: start-up and memory (callgrind, hyperfine, peak RSS,
# heaptrack), the system calls and CPU time of pointer moves, clicks, exposes
# and menu openings, a click on a display 10 ms away and the settled first
# frame, each against the baseline in the same run (bench/interact.sh), the
# system calls of a save, a load and the settings store (strace), and one
# paint of 100 points (Google Benchmark).
#
#   bench/run.sh [BUILD_DIR]        (default: build-perf beside this folder)
#
# DOLMI_BENCH_RUNS sets the hyperfine runs per command (default 30),
# DOLMI_BENCH_JOBS the build's parallel jobs (default 4). Needs valgrind,
# hyperfine, heaptrack, strace, Xvfb, xdotool, libxtst-dev and libbenchmark-dev
# (tools/setup.sh --test installs them). Nothing here is a test: figures are
# reported, never checked against a limit.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-perf}
runs=${DOLMI_BENCH_RUNS:-30}
doc=$root/docs/performance.md

for tool in valgrind callgrind_annotate hyperfine heaptrack heaptrack_print strace Xvfb xdotool /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (tools/setup.sh --test)" >&2; exit 1; }
done

cmake -S "$root" -B "$build" -G Ninja -DDOLMI_BENCH=ON >/dev/null
cmake --build "$build" --target dolmi_bench -j "${DOLMI_BENCH_JOBS:-4}" >/dev/null

dolmi=$build/src/dolmi
baseline=$build/bench/dolmi_baseline
hook=$build/bench/libdolmi_first_paint.so
fileio=$build/bench/dolmi_bench_fileio
paint=$build/bench/dolmi_bench_paint
settings_bench=$build/bench/dolmi_bench_settings

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Private settings, data, state and runtime folders; the same for both programs
# (a program ended with clicked points leaves a recovery file in the state one).
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# One X server for every run; it names its display once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$work/display" ] || { echo "run.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

# The 100-point file, written by Dolmi's own save step.
points=$work/points
"$fileio" save "$points" >/dev/null

# The four cases: Dolmi and the baseline, hidden (-p: read the file, end) and
# shown until the first paint of the central widget.
case_names=(dolmi_hidden baseline_hidden dolmi_shown baseline_shown)
declare -A prog exe pre
prog[dolmi_hidden]="$dolmi -p $points"
prog[baseline_hidden]="$baseline -p $points"
prog[dolmi_shown]="$dolmi $points"
prog[baseline_shown]="$baseline $points"
exe[dolmi_hidden]=dolmi exe[dolmi_shown]=dolmi
exe[baseline_hidden]=dolmi_baseline exe[baseline_shown]=dolmi_baseline
pre[dolmi_hidden]= pre[baseline_hidden]=
pre[dolmi_shown]=LD_PRELOAD=$hook pre[baseline_shown]=LD_PRELOAD=$hook
# Runs a tool over case $1 with the case's environment: "with CASE TOOL ARGS".
# The environment is set for the tool, which hands it on to the program
# (valgrind, heaptrack and time follow no exec of their own).
with() {
    local c=$1
    shift
    # shellcheck disable=SC2086
    env ${pre[$c]} "$@" ${prog[$c]}
}

# Warm the font cache and leave the settings as a previous run leaves them.
for c in "${case_names[@]}"; do with "$c" >/dev/null 2>&1; with "$c" >/dev/null 2>&1; done

# Before each measured run the settings file is given time to settle, as it
# has when the program starts long after its last exit (bench/settle.sh).
settings=$XDG_CONFIG_HOME/dolmi/registry.reg
settle="$root/bench/settle.sh $settings"

declare -A instr own rss heap median
for c in "${case_names[@]}"; do
    $settle
    with "$c" valgrind --tool=callgrind --callgrind-out-file="$work/cg.$c" >/dev/null 2>"$work/cg.$c.log"
    instr[$c]=$(awk '/^summary:/ {print $2; exit}' "$work/cg.$c")
    # Instructions executed in the program file itself (Dolmi's own code, or
    # the baseline's), the rest being Qt, the C library and the loader.
    own[$c]=$(callgrind_annotate --auto=no --threshold=100 "$work/cg.$c" 2>/dev/null |
        grep -E "\[[^]]*/${exe[$c]}\]\$" | awk '{gsub(",", "", $1); s += $1} END {print s + 0}')

    samples=()
    for _ in 1 2 3 4 5 6 7; do
        $settle
        samples+=("$(with "$c" /usr/bin/time -f %M 2>&1 >/dev/null | tail -n 1)")
    done
    rss[$c]=$(printf '%s\n' "${samples[@]}" | sort -n | sed -n 4p)

    $settle
    with "$c" heaptrack -o "$work/ht.$c" >/dev/null 2>&1 || true
    heap[$c]=$(heaptrack_print -f "$work/ht.$c".* 2>/dev/null |
        sed -n 's/^peak heap memory consumption: //p')
done

# hyperfine runs the commands itself, so the preload goes through env(1) in
# both shown cases alike.
shown() { echo "env LD_PRELOAD=$hook ${prog[$1]}"; }
hyperfine -N --warmup 3 --runs "$runs" --export-json "$work/hyperfine.json" --prepare "$settle" \
    "${prog[dolmi_hidden]}" "${prog[baseline_hidden]}" "$(shown dolmi_shown)" "$(shown baseline_shown)" \
    >/dev/null 2>&1
mapfile -t medians < <(grep -o '"median": *[0-9.e+-]*' "$work/hyperfine.json" | awk '{print $2}')
for i in 0 1 2 3; do
    median[${case_names[$i]}]=$(awk -v s="${medians[$i]}" 'BEGIN {printf "%.1f", s * 1000}')
done

# Events against the floor (bench/interact.sh), one program after the other.
DOLMI_BENCH_PREPARE="$settle" "$root/bench/interact.sh" "$build" "$work/ia.dolmi" "$dolmi" "$points" \
    >"$work/ia.dolmi.txt"
"$root/bench/interact.sh" "$build" "$work/ia.baseline" "$baseline" "$points" >"$work/ia.baseline.txt"
# The same events counted in instructions under callgrind.
DOLMI_BENCH_PREPARE="$settle" "$root/bench/interact.sh" "$build" "$work/cg.dolmi" "$dolmi" "$points" instr \
    >"$work/cg.dolmi.txt"
"$root/bench/interact.sh" "$build" "$work/cg.baseline" "$baseline" "$points" instr >"$work/cg.baseline.txt"
declare -A ev_dolmi ev_floor
while read -r k v; do ev_dolmi[$k]=$v; done < <(cat "$work/ia.dolmi.txt" "$work/cg.dolmi.txt")
while read -r k v; do ev_floor[$k]=$v; done < <(cat "$work/ia.baseline.txt" "$work/cg.baseline.txt")
# heaptrack's "5.14M" in bytes.
bytes() { awk -v s="$1" 'BEGIN {m = 1; u = substr(s, length(s)); if (u == "K") m = 1e3; else if (u == "M") m = 1e6; else if (u == "G") m = 1e9; printf "%.0f", s * m}'; }
ev_dolmi[heap]=${heap[dolmi_shown]} ev_floor[heap]=${heap[baseline_shown]}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b + 0 == 0) print "n/a"; else printf "%.3f", a / b}'; }
group() { sed -E ':a; s/([0-9])([0-9]{3})($|,)/\1,\2\3/; ta' <<<"$1"; }

# System calls. Between the driver's two marker writes: exactly one save over
# the existing 100-point file, or one load of it.
strace -yy -o "$work/st.save" "$fileio" save "$points" >/dev/null
strace -yy -o "$work/st.load" "$fileio" load "$points" >/dev/null
step_calls() {
    sed -n '/dolmi-bench: begin/,/dolmi-bench: end/p' "$1" | sed '1d;$d' |
        sed -E 's/^([a-z0-9_]+)\(.*/\1/'
}
step_listing() {
    sed -n '/dolmi-bench: begin/,/dolmi-bench: end/p' "$1" | sed '1d;$d' |
        sed -E "s#$work/#.../#g; s#$work#...#g" | cut -c1-150
}
# The floor as "name count" pairs; prints the calls beyond it and below it.
compare_floor() {
    local calls=$1 floor=$2
    awk -v floor="$floor" '
        BEGIN { n = split(floor, f, " "); for (i = 1; i < n; i += 2) want[f[i]] = f[i + 1] }
        { have[$1]++ }
        END {
            for (k in have) if (have[k] > want[k] + 0) printf "%s +%d; ", k, have[k] - want[k]
            for (k in want) if (want[k] > have[k] + 0) printf "%s -%d; ", k, want[k] - have[k]
        }' <<<"$calls" | sed 's/; $//'
}
save_calls=$(step_calls "$work/st.save")
load_calls=$(step_calls "$work/st.load")
# Save over an existing file: see the target (lstat), ask for free space,
# check that it may be written, open and lock it (sharing), make the
# temporary copy, give it the target's permission bits, one write, flush,
# close, rename, flush the folder (open, fsync, close), close the target.
save_floor="newfstatat 1 faccessat2 1 openat 3 flock 1 fchown 1 fchmod 1 write 1 fsync 2 close 3 rename 1"
# Load: open, lock shared, the length (fstat), one read of the buffer, close.
load_floor="openat 1 flock 1 newfstatat 1 read 1 close 1"
save_floor_n=$(awk '{s = 0; for (i = 2; i <= NF; i += 2) s += $i; print s}' <<<"$save_floor")
load_floor_n=$(awk '{s = 0; for (i = 2; i <= NF; i += 2) s += $i; print s}' <<<"$load_floor")
save_n=$(grep -c . <<<"$save_calls")
load_n=$(grep -c . <<<"$load_calls")
save_extra=$(compare_floor "$save_calls" "$save_floor")
load_extra=$(compare_floor "$load_calls" "$load_floor")

# The program itself: "dolmi -p FILE" with one recent file stored, and the
# shown window until its first paint.
$settle
with dolmi_hidden strace -f -yy -o "$work/st.program" >/dev/null 2>&1 || true
settings_reads=$(grep -c "openat(.*\"$settings\", O_RDONLY" "$work/st.program" || true)
settings_writes=$(grep -c "rename(\"$settings.tmp" "$work/st.program" || true)
settings_calls=$(grep -c "$settings" "$work/st.program" || true)
settings_stats=$(grep -cE "(newfstatat|statx|stat)\(AT_FDCWD[^,]*, \"$settings\"" "$work/st.program" || true)
# A file written a moment ago (younger than the store's file-time step) is
# read once all the same: the start-up's reads take what was read a moment
# ago, and only a change must read it again.
touch "$settings"
with dolmi_hidden strace -f -yy -o "$work/st.young" >/dev/null 2>&1 || true
young_reads=$(grep -c "openat(.*\"$settings\", O_RDONLY" "$work/st.young" || true)
young_calls=$(grep -c "$settings" "$work/st.young" || true)
doc_calls=$(grep -E "$points" "$work/st.program" | grep -v execve | grep -vc "$settings" || true)
program_doc_listing=$(grep -E "$points" "$work/st.program" | grep -v 'execve\|registry' |
    sed -E 's/^[0-9]+ +//' | sed -E "s#$work/#.../#g" | cut -c1-150)

# Painting.
paint_rows=n/a
if [ -x "$paint" ]; then
    "$paint" --benchmark_repetitions=7 --benchmark_report_aggregates_only=true \
        --benchmark_min_time=0.2 --benchmark_format=csv 2>/dev/null >"$work/paint.csv"
    paint_dolmi=$(awk -F, '$1 ~ /BM_DolmiViewOnDraw_median/ {print $3}' "$work/paint.csv")
    paint_qt=$(awk -F, '$1 ~ /BM_QPainterEllipses_median/ {print $3}' "$work/paint.csv")
    paint_click=$(awk -F, '$1 ~ /BM_DolmiViewPaintEvent\/AfterClick_median/ {print $3}' "$work/paint.csv")
    paint_erased=$(awk -F, '$1 ~ /BM_DolmiViewPaintEvent\/Erased_median/ {print $3}' "$work/paint.csv")
    paint_bare=$(awk -F, '$1 ~ /BM_BareWidgetPaintEvent\/Opaque_median/ {print $3}' "$work/paint.csv")
    paint_bare_erased=$(awk -F, '$1 ~ /BM_BareWidgetPaintEvent\/Erased_median/ {print $3}' "$work/paint.csv")
    paint_rows=ok
fi

# The settings store on very large files.
settings_rows=n/a
if [ -x "$settings_bench" ]; then
    "$settings_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null >"$work/settings.csv"
    settings_ms() { awk -F, -v name="$1_median" '$1 ~ "^\"?"name"\"?$" {printf "%.1f", $4}' "$work/settings.csv"; }
    settings_rows=ok
fi
# The same file's cost to the program's start-up.
"$root/bench/settings/startup.sh" "$dolmi" >"$work/startup.txt"
startup_ms() { awk -v store="$1" '$1 == store {print $3}' "$work/startup.txt"; }

machine="$(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start of the timings"
qt_version=$(dpkg-query -W -f='${Version}' libqt6widgets6 2>/dev/null || echo unknown)
compiler=$(${CXX:-c++} --version)
compiler=${compiler%%$'\n'*}

ev_row() { # name key goal
    local d=${ev_dolmi[$2]:-n/a} f=${ev_floor[$2]:-n/a} a=${ev_dolmi[$2]:-0} b=${ev_floor[$2]:-0}
    if [ "$2" = heap ]; then a=$(bytes "$d") b=$(bytes "$f"); fi
    printf '| %s | %s | %s | %s | %s |\n' "$1" "$d" "$f" "$(ratio "$a" "$b")" "$3"
}

row() { # name dolmi baseline unit
    printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$(ratio "$4" "$5")"
}

{
cat <<EOF
# Dolmi's performance

This file is written by \`bench/run.sh\`; run it again to bring every figure
up to date. It measures the program as built in \`$(basename "$build")\` (the
project's default RelWithDebInfo flags, \`-O2 -g\`) on this machine: $machine.
Qt $qt_version, $compiler.

## What is measured against what

- **The baseline** (\`bench/baseline\`, target \`dolmi_baseline\`) is the least a
  Qt 6 Widgets program does to show the same kind of window: a \`QMainWindow\`
  with a menu bar of the same four menus, a tool bar of the same eight buttons
  (cut from the same bitmap, built in with Qt's resource system), a status bar
  with a message pane and three indicator panes, and a central widget that
  draws the points with \`QPainter::drawEllipse\`. It reads the point file with
  one \`read(2)\`. It opens at the same size as Dolmi's frame (three quarters
  of the screen's free area). Same compiler, same flags.
- **Hidden**: \`dolmi -p FILE\` (the frame is made hidden, the file is read,
  the program ends) against \`dolmi_baseline -p FILE\` (window made and kept
  hidden, file read, end).
- **Shown**: \`dolmi FILE\` against \`dolmi_baseline FILE\` under Xvfb
  (1280x1024x24), each ended right after the first paint of its main window's
  central widget by \`libdolmi_first_paint.so\` (\`bench/firstpaint\`),
  preloaded with \`LD_PRELOAD\`: it watches for that paint event and calls
  \`_exit(0)\` on the next turn of the event loop, once the paint has reached
  the X server. The same hook in both programs; neither is changed for it.
- FILE holds 100 points, written by Dolmi's own save step. The settings
  folder is private to the run and holds what a previous run leaves (one
  recent file); before each measured run of Dolmi the settings file is left
  to grow older than 2 s (\`bench/settle.sh\`), as it is when the program
  starts long after its last exit. Each case runs twice before anything is
  measured, so the font cache is warm.

Instructions come from \`valgrind --tool=callgrind\` (whole process, loader
included); "in the program file" is the part spent in the program file itself (Dolmi's
framework and program are linked statically into it), the rest is Qt, the C
library, fontconfig and the loader. Wall time is hyperfine's median over
$runs runs after 3 warm-ups (\`hyperfine -N\`). Peak resident memory is
\`/usr/bin/time -f %M\`, the median of 7 runs. Peak heap is heaptrack's peak
heap memory consumption. Wall times on a shared machine are noisy;
instruction counts are not, and are the figures to compare.

## Start-up and memory

| hidden (\`-p FILE\`) | Dolmi | baseline | Dolmi / baseline |
|---|---:|---:|---:|
$(row "instructions" "$(group "${instr[dolmi_hidden]}")" "$(group "${instr[baseline_hidden]}")" "${instr[dolmi_hidden]}" "${instr[baseline_hidden]}")
| of which in the program file | $(group "${own[dolmi_hidden]}") | $(group "${own[baseline_hidden]}") | |
$(row "wall time, median (ms)" "${median[dolmi_hidden]}" "${median[baseline_hidden]}" "${median[dolmi_hidden]}" "${median[baseline_hidden]}")
$(row "peak resident memory (KiB)" "${rss[dolmi_hidden]}" "${rss[baseline_hidden]}" "${rss[dolmi_hidden]}" "${rss[baseline_hidden]}")
| peak heap (heaptrack) | ${heap[dolmi_hidden]} | ${heap[baseline_hidden]} | |

| shown, to the first paint | Dolmi | baseline | Dolmi / baseline |
|---|---:|---:|---:|
$(row "instructions" "$(group "${instr[dolmi_shown]}")" "$(group "${instr[baseline_shown]}")" "${instr[dolmi_shown]}" "${instr[baseline_shown]}")
| of which in the program file | $(group "${own[dolmi_shown]}") | $(group "${own[baseline_shown]}") | |
$(row "wall time, median (ms)" "${median[dolmi_shown]}" "${median[baseline_shown]}" "${median[dolmi_shown]}" "${median[baseline_shown]}")
$(row "peak resident memory (KiB)" "${rss[dolmi_shown]}" "${rss[baseline_shown]}" "${rss[dolmi_shown]}" "${rss[baseline_shown]}")
| peak heap (heaptrack) | ${heap[dolmi_shown]} | ${heap[baseline_shown]} | |

The goal is Dolmi within 1.10 times the baseline on instructions and on peak
resident memory. The wall times of the shown case end at the first paint of
the view, before the start-up's last resizes and repaints; the settled first
frame is in the events table below.

Reproduce one figure (from the repository root, with Xvfb on \`\$DISPLAY\`):

\`\`\`
valgrind --tool=callgrind $(basename "$build")/src/dolmi -p FILE
valgrind --tool=callgrind env LD_PRELOAD=$(basename "$build")/bench/libdolmi_first_paint.so $(basename "$build")/src/dolmi FILE
callgrind_annotate --inclusive=yes callgrind.out.PID | less
hyperfine -N --warmup 3 '$(basename "$build")/src/dolmi -p FILE' '$(basename "$build")/bench/dolmi_baseline -p FILE'
/usr/bin/time -f %M env LD_PRELOAD=$(basename "$build")/bench/libdolmi_first_paint.so $(basename "$build")/bench/dolmi_baseline FILE
heaptrack env LD_PRELOAD=$(basename "$build")/bench/libdolmi_first_paint.so $(basename "$build")/src/dolmi FILE
\`\`\`

## Events against the floor

\`bench/interact.sh\` (run by this script for both programs, one after the
other, on the same X server without a window manager) starts each program
on the 100-point file with \`libdolmi_first_paint.so\` in its "stay" mode, which
reports where the view, the File menu's title and the tool bar are, and
drives it with \`xdotool\` and \`dolmi_bench_xdrive\`: 200 pointer moves over the view
10 ms apart, 50 clicks on the view 40 ms apart (at 100 points a click adds
nothing and repaints the view), 40 exposes of most of the view (a window of
\`dolmi_bench_xdrive cover\` mapped over it and unmapped), and 15 openings of
the File menu (a click on its title, another to close it). The floor is
the baseline, whose view is also told of every pointer move and adds a
point per click. System calls are \`strace -c\` attached to every thread of the
program for the batch; CPU is the sum of the threads' run time
(\`/proc/PID/task/*/schedstat\`) over another run of the same batch; each
includes 300 ms after the batch. The click on a display 10 ms away goes
through \`dolmi_xproxy --one-way-ms 5\`, which holds every byte 5 ms each way
and, like a display on another machine, offers no shared memory: the
program starts with 80 points, \`dolmi_bench_xdrive latency\` clicks 15 times
beside them straight on the server and times each click until the new
disc's outline is on the screen; the median. The settled first frame is the
time from the launch to the last paint of the main window after which
nothing paints for half a second (the hook's "settle" mode), the median of
11 runs; Dolmi's settings file is settled before each. Peak heap is the
shown case's above.

| per event, 100 points | Dolmi | floor | Dolmi / floor | goal |
|---|---:|---:|---:|---:|
$(ev_row "system calls per pointer move over the view" move_calls 1.5)
$(ev_row "system calls per click" click_calls 1.5)
$(ev_row "system calls per expose" expose_calls 1.5)
$(ev_row "system calls per File menu opened and closed" menu_calls 1.5)
$(ev_row "CPU per pointer move (ms)" move_cpu_ms 1.5)
$(ev_row "CPU per click (ms)" click_cpu_ms 1.5)
$(ev_row "CPU per expose (ms)" expose_cpu_ms 1.5)
$(ev_row "CPU per File menu opened and closed (ms)" menu_cpu_ms 1.5)
$(ev_row "CPU while the pointer rests on a tool-bar button (ms/s)" rest_cpu_ms_per_s "~0")
$(ev_row "click to pixels on a display 10 ms away (ms)" remote_click_ms 1.2)
$(ev_row "peak heap, shown (heaptrack)" heap 1.2)
$(ev_row "launch to the settled first frame, wall (ms)" settled_ms 1.05)

Reproduce (from the repository root, with Xvfb on \`\$DISPLAY\` and no window
manager; the second line for the floor):

\`\`\`
bench/interact.sh $(basename "$build") /tmp/dolmi-ia $(basename "$build")/src/dolmi FILE
bench/interact.sh $(basename "$build") /tmp/dolmi-ia $(basename "$build")/bench/dolmi_baseline FILE
\`\`\`

## Instructions per event against the floor

The same kinds of events, counted in instructions, which a shared machine
does not disturb: \`bench/interact.sh ... instr\` runs each program under
\`valgrind --tool=callgrind\` with \`libdolmi_first_paint.so\`, whose thread
(\`bench/firstpaint/AfxCallgrindControl.cpp\`) dumps the counters of every
thread on the script's command (\`CALLGRIND_DUMP_STATS_AT\`, which also
zeroes them). Each batch starts with a dump that is left unread and ends with
a dump a few seconds after its last event; the count is that dump's total,
less the hook's own instructions for two dumps with nothing between
(${ev_dolmi[hook_instr]:-n/a} in Dolmi's run, ${ev_floor[hook_instr]:-n/a} in the floor's), over the events of
the batch: 100 pointer moves 100 ms apart, 20 clicks 400 ms apart, 20 exposes
300 ms apart, 5 openings of the File menu 2.5 s apart, and 3 s at rest on the
first tool-bar button after its prompt and tip have shown. The pauses are
longer than above, since the program runs some fifty times slower under
callgrind and each event must be handled before the next comes. The floor is
the baseline, whose menu items carry the same shortcut texts and, as status
tips, the same prompts, whose buttons have the same tips, and whose Edit items
and Print button are disabled as Dolmi's are.

| instructions per event, 100 points | Dolmi | floor | Dolmi / floor | goal |
|---|---:|---:|---:|---:|
$(ev_row "pointer move over the view" move_instr 1.3)
$(ev_row "click on the view" click_instr 1.0)
$(ev_row "expose of most of the view" expose_instr 1.3)
$(ev_row "File menu opened and closed" menu_instr 1.3)
$(ev_row "at rest on a tool-bar button, per second" rest_instr 0)

Reproduce (from the repository root, with Xvfb on \`\$DISPLAY\` and no window
manager; each prints every row of its program, \`expose_instr\` among them;
the second line for the floor):

\`\`\`
bench/interact.sh $(basename "$build") /tmp/dolmi-cg $(basename "$build")/src/dolmi FILE instr
bench/interact.sh $(basename "$build") /tmp/dolmi-cg $(basename "$build")/bench/dolmi_baseline FILE instr
\`\`\`

## File I/O against its floor

\`bench/fileio\` (target \`dolmi_bench_fileio\`) links the framework's file layer
and \`CDolmiDoc\` and does one save of 100 points over the existing 100-point
file (\`dolmi_bench_fileio save FILE\`) or one load of it (\`... load FILE\`)
through \`CDocument::OnSaveDocument\` and \`CDocument::OnOpenDocument\`, with a
user interface that shows no window. Two failing \`write(-1, ...)\` calls mark
the start and the end of the step in the trace; the counts are the calls
between them.

\`\`\`
strace -yy -o save.trace $(basename "$build")/bench/dolmi_bench_fileio save FILE
strace -yy -o load.trace $(basename "$build")/bench/dolmi_bench_fileio load FILE
\`\`\`

The floor of a save over an existing file: see the target (\`lstat\`), check
that this process may write it (\`faccessat2\`), open and lock the target for
the sharing rule (\`openat\`, \`flock\`), create the temporary copy
(\`openat\`), give it the target's owner and group (\`fchown\`: a folder with the
set-group-id bit would give it another group) and permission bits
(\`fchmod\`), write the 804 bytes in one
\`write\`, \`fsync\`, \`close\`, \`rename\` over the target, flush the folder
(\`openat\`, \`fsync\`, \`close\`), close the target: $save_floor_n calls. The floor
of a load: \`openat\`, \`flock\` (shared), one \`fstat\` for the length, one
\`read\` of the 4096-byte buffer that returns the whole file, \`close\`:
$load_floor_n calls.

| step | system calls | floor | beyond (+) or short of (-) the floor |
|---|---:|---:|---|
| save over an existing 100-point file | $save_n | $save_floor_n | ${save_extra:-none} |
| load of the 100-point file | $load_n | $load_floor_n | ${load_extra:-none} |

The save, call by call:

\`\`\`
$(step_listing "$work/st.save")
\`\`\`

The load, call by call:

\`\`\`
$(step_listing "$work/st.load")
\`\`\`

The program, \`strace -f -yy dolmi -p FILE\` with one recent file stored:

| what | calls | floor |
|---|---:|---:|
| every call that names the settings file or its lock | $settings_calls | |
| reads of the settings file (opened to read) | $settings_reads | 1 per start-up, whatever the file's age |
| rewrites of the settings file (renamed into place) | $settings_writes | 1 at exit |
| stats of the settings file (change checks) | $settings_stats | |
| the same run on a file written a moment before (touched): reads, all calls | $young_reads, $young_calls | 1 read at start-up, 1 at exit (the merge under the lock) |
| calls on the point file | $doc_calls | $load_floor_n |

The point file in the program's load:

\`\`\`
$program_doc_listing
\`\`\`

## Painting

\`bench/paint\` (target \`dolmi_bench_paint\`, Google Benchmark), medians of 7
repetitions, in two parts. The drawing alone: one paint of a 100-point
document through \`CDolmiView::OnDraw\` and \`CDC\` into a 640x480 \`QImage\`,
against the same 100 ellipses drawn straight with \`QPainter\` (aliased, black
cosmetic pen, white brush); each iteration starts a painter on the image.
The whole paint of a shown window (offscreen): Dolmi's view in its main
frame, invalidated and painted at once (\`InvalidateRect\`, then
\`UpdateWindow\`), so that Qt runs the paint event into the window's backing
store and hands it on to the screen; without erasing, as after a click, and
with erasing, as for an uncovered or new view. The view draws straight into
the backing store, which keeps the old pixels under a paint without erase:
no copy of the client area is kept, filled or copied from. Against it, a
bare \`QWidget\` of the view's client size whose paint event draws the 100
ellipses, painting opaquely (after a click) or with Qt filling its
background first (uncovered).

\`\`\`
$(basename "$build")/bench/dolmi_bench_paint --benchmark_repetitions=7
\`\`\`

EOF
if [ "$paint_rows" = ok ]; then
cat <<EOF
| one paint of 100 points | Dolmi (ns) | floor (ns) | Dolmi / floor |
|---|---:|---:|---:|
| drawing: \`CDolmiView::OnDraw\` through \`CDC\`, against \`QPainter::drawEllipse\` ×100 (goal: within 1.2) | $(printf '%.0f' "$paint_dolmi") | $(printf '%.0f' "$paint_qt") | $(ratio "$paint_dolmi" "$paint_qt") |
| paint event of the shown view after a click (no erase), against the bare widget | $(printf '%.0f' "$paint_click") | $(printf '%.0f' "$paint_bare") | $(ratio "$paint_click" "$paint_bare") |
| paint event of the shown view, erased, against the bare widget with its background | $(printf '%.0f' "$paint_erased") | $(printf '%.0f' "$paint_bare_erased") | $(ratio "$paint_erased" "$paint_bare_erased") |
EOF
else
    echo "The paint benchmark was not built (libbenchmark-dev missing)."
fi
cat <<EOF

## The settings store on very large files

\`bench/settings\` (target \`dolmi_bench_settings\`, Google Benchmark): the
parse of settings files far larger than the program writes, each followed
by a look-up of its last name, and the start-up's profile reads (the policy,
four recent files, the page count) through a fresh store on a file at the
store's size limit (1 MiB, about 15,000 keys). Keys and values are found
through an index, so the time grows with the file's size, not with its
square; the file is parsed in one pass over its lines, with no copy of a
line, and a read keeps the tree it parsed without copying it. Medians of 5
repetitions, CPU time. Then \`bench/settings/startup.sh\`: the CPU time of
\`dolmi -p FILE\` (offscreen; hyperfine, mean of 30 runs) with an empty store
and with a settled one just under the limit.

\`\`\`
$(basename "$build")/bench/dolmi_bench_settings --benchmark_repetitions=5
bench/settings/startup.sh $(basename "$build")/src/dolmi
\`\`\`

EOF
if [ "$settings_rows" = ok ]; then
    cat <<EOF
| input | time (ms) |
|---|---:|
| 100,000 keys (6.9 MB), parse and look-up | $(settings_ms BM_ParseManyKeys/100000) |
| 10,000 keys (0.7 MB), parse and look-up | $(settings_ms BM_ParseManyKeys/10000) |
| 100,000 values in one key (2.8 MB) | $(settings_ms BM_ParseManyValues/100000) |
| a key 50,000 levels deep (100 KB) | $(settings_ms BM_ParseDeepKey/50000) |
| start-up reads of a 1 MiB file | $(settings_ms BM_StartUpReadsAtTheSizeLimit) |
| \`dolmi -p FILE\`, empty store | $(startup_ms empty) |
| \`dolmi -p FILE\`, store at the limit (goal: at most 10 ms more than empty) | $(startup_ms limit) |
EOF
else
    echo "The settings benchmark was not built (libbenchmark-dev missing)."
fi
cat "$root/bench/findings.md"
} >"$doc"

echo "wrote $doc"
