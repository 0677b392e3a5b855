#!/usr/bin/env bash
# The lock-key panes of the installed program: they light up and go out with
# Caps Lock and Num Lock also while another program has the focus; SCRL, whose
# light the usual keymap leaves unbound, with each press of Scroll Lock in the
# program's window, and with the light once a keymap binds it; and moving
# the pointer over the view costs the program no question to the X server
# (the indicator state is kept, not asked for). The program talks to the
# server through dolmi_xproxy, which counts the replies the server sends it.
source "$(dirname "$0")/lib.sh"

[ -x "${XPROXY:-}" ] || e2e_fail "XPROXY does not name the X proxy"
cd "$E2E_WORK"
shot="$E2E_WORK/shot.png"
counts="$E2E_WORK/counts"

e2e_start_x
"$XPROXY" --counts "$counts" >"$E2E_WORK/proxy.display" 2>"$E2E_WORK/proxy.log" &
proxy_pid=$!
trap 'e2e_cleanup; e2e_stop "$proxy_pid"' EXIT
e2e_wait_for "the proxy" grep -q '^[0-9][0-9]*$' "$E2E_WORK/proxy.display"
DISPLAY=:$(head -n 1 "$E2E_WORK/proxy.display") e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")
origin=$(e2e_view_origin "$win" "$shot")
read -r vx vy <<<"$origin"
read -r wx wy < <(e2e_window_origin "$win")
read -r ww wh < <(e2e_window_size "$win")

count() { awk -v what="$1" '{ for (i = 1; i < NF; i++) if ($i == what) print $(i + 1) }' "$counts"; }
# Waits until the program has sent nothing for a second.
settle() {
    local last now quiet=0
    last=$(cat "$counts")
    while [ $quiet -lt 10 ]; do
        e2e_in_time || e2e_fail "the program's X traffic never went quiet"
        sleep 0.1
        now=$(cat "$counts")
        if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0 last=$now; fi
    done
}
# Whether the program has had all the moves, counted afresh at each call.
moves_arrived() { [ $(($(count events) - events0)) -ge $moves ]; }

# A batch of moves over the view, each one an event for the program and an
# idle pass after it.
moves=40
settle
events0=$(count events) replies0=$(count replies)
for i in $(seq $moves); do
    xdotool mousemove --sync $((vx + 100 + i * 3)) $((vy + 100 + i % 7))
done
e2e_wait_for "the program's pointer events" moves_arrived
settle
replies=$(($(count replies) - replies0))
[ "$replies" -lt $((moves / 4)) ] ||
    e2e_fail "$moves pointer moves cost $replies round trips to the X server"

# The indicator panes: the right end of the status bar.
panes() {
    e2e_capture "$shot"
    e2e_pixels "$shot" $((wx + ww - 160)) $((wy + wh - 16)) 140 12 | md5sum | cut -d' ' -f1
}
wait_panes() {
    local want=$1 what=$2
    until [ "$(panes)" = "$want" ]; do
        e2e_in_time || e2e_fail "the indicator panes never showed $what"
        sleep 0.2
    done
}
wait_panes_change() {
    local from=$1 what=$2 now
    while now=$(panes) && [ "$now" = "$from" ]; do
        e2e_in_time || e2e_fail "the indicator panes did not change for $what"
        sleep 0.2
    done
    echo "$now"
}

# Another program takes the focus; the keys go to it.
xmessage -geometry +0+0 "the other program" &
other_pid=$!
trap 'e2e_stop "$other_pid"; e2e_cleanup; e2e_stop "$proxy_pid"' EXIT
other=$(e2e_wait_window "xmessage")
off=$(panes)
e2e_keys "$other" Caps_Lock
caps=$(wait_panes_change "$off" "Caps Lock on")
xdotool key Caps_Lock
wait_panes "$off" "Caps Lock off again"
xdotool key Num_Lock
num=$(wait_panes_change "$off" "Num Lock on")
[ "$num" != "$caps" ] || e2e_fail "Num Lock lit the same pane as Caps Lock"
xdotool key Num_Lock
wait_panes "$off" "Num Lock off again"

# Scroll Lock: the usual keymap binds its light to nothing, so the pane
# follows the program's own presses, each one a toggle, from off.
e2e_keys "$win" Scroll_Lock
scrl=$(wait_panes_change "$off" "Scroll Lock on")
[ "$scrl" != "$caps" ] && [ "$scrl" != "$num" ] || e2e_fail "Scroll Lock lit the pane of another key"
e2e_keys "$win" Scroll_Lock
wait_panes "$off" "Scroll Lock off again"

# A keymap that binds the light to Scroll Lock (the key locks a modifier of
# its own): the pane follows the light, also while another program has the
# focus, and a press in the program's window clears it, once.
xkbcomp -w 0 "$DISPLAY" "$E2E_WORK/keymap.xkb" 2>/dev/null
sed '/modifier_map Lock/a\    modifier_map Mod3 { <SCLK> };' "$E2E_WORK/keymap.xkb" >"$E2E_WORK/bound.xkb"
xkbcomp -w 0 "$E2E_WORK/bound.xkb" "$DISPLAY" 2>/dev/null
e2e_keys "$other" Scroll_Lock
lit=$(wait_panes_change "$off" "the Scroll Lock light on")
[ "$lit" = "$scrl" ] || e2e_fail "the Scroll Lock light lit something else than SCRL"
e2e_keys "$win" Scroll_Lock
wait_panes "$off" "the Scroll Lock light off again"
e2e_keys "$other" Scroll_Lock
wait_panes "$lit" "the Scroll Lock light on again"
xdotool key Scroll_Lock
wait_panes "$off" "the Scroll Lock light off, from the other program"
echo PASS
