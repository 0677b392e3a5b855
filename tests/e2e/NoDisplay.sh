#!/usr/bin/env bash
# Started where no display can be opened (a text console, ssh without X
# forwarding, a display that is gone), the program writes one line on
# standard error that says which display it tried, nothing on standard
# output, and ends with status 1 (no abort, no core).
set -euo pipefail
[ -x "${DOLMI:-}" ] || { echo "DOLMI does not name the installed program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An X display number that no server has.
n=4242
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done

# case | environment (beside no DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM) | arguments | the line
cases=(
    "nothing set|||dolmi: cannot open an X display (DISPLAY is not set)"
    "nothing set, -h||-h|dolmi: cannot open an X display (DISPLAY is not set)"
    "a display that is gone|QT_QPA_PLATFORM=xcb DISPLAY=:$n|points|dolmi: cannot open the X display \":$n\""
    "a Wayland display that is gone|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=dolmi-gone||dolmi: cannot open the Wayland display \"dolmi-gone\""
)
for row in "${cases[@]}"; do
    IFS='|' read -r name vars args line <<<"$row"
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work" $vars "$DOLMI" $args >"$work/out" 2>"$work/err" || status=$?
    [ $status -eq 1 ] || fail "$name: status $status; standard error: $(cat "$work/err")"
    [ "$(cat "$work/err")" = "$line" ] ||
        fail "$name: standard error was"$'\n'"$(cat "$work/err")"$'\n'"not"$'\n'"$line"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: standard error is not one line"
    [ ! -s "$work/out" ] || fail "$name: standard output: $(cat "$work/out")"
    [ ! -e "$work/config/dolmi" ] || fail "$name: the settings were touched"
done
echo PASS
