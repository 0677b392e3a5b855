#!/usr/bin/env bash
# `dolmi --help` and `dolmi --version` answer on standard output and end with
# status 0 where there is no display at all; with any other argument beside
# them the program starts as usual, which without a display fails.
set -euo pipefail
[ -x "${DOLMI:-}" ] || { echo "DOLMI does not name the installed program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

headless() { # runs the program with no display of any kind
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work" "$DOLMI" "$@" >"$work/out" 2>"$work/err"
}

status=0
headless --version || status=$?
[ $status -eq 0 ] || fail "--version ended with $status: $(cat "$work/err")"
[ "$(cat "$work/out")" = "dolmi 1.0.0.1" ] || fail "--version printed '$(cat "$work/out")'"
[ ! -s "$work/err" ] || fail "--version wrote to standard error: $(cat "$work/err")"

status=0
headless --help || status=$?
[ $status -eq 0 ] || fail "--help ended with $status: $(cat "$work/err")"
[[ $(head -n 1 "$work/out") == "Usage: dolmi "* ]] || fail "--help printed no usage: $(cat "$work/out")"
for word in '[file]' -p -pt -Register -Unregister -Embedding -Automation -dde; do
    grep -qF -- " $word" "$work/out" || fail "the usage does not name $word"
done
[ ! -s "$work/err" ] || fail "--help wrote to standard error: $(cat "$work/err")"
[ ! -e "$work/config/dolmi" ] || fail "--help touched the settings"

# Not alone, the words are no question: the program tries to show its window.
for args in "--help points" "points --version" "--HELP"; do
    status=0
    # shellcheck disable=SC2086
    headless $args || status=$?
    [ $status -ne 0 ] || fail "'$args' was answered without a display"
    ! grep -q 'Usage:\|1\.0\.0\.1' "$work/out" || fail "'$args' printed $(cat "$work/out")"
done

# A failed write of the answer is no success.
status=0
env -u DISPLAY "$DOLMI" --version >/dev/full 2>/dev/null || status=$?
[ $status -ne 0 ] || fail "--version into a full device ended with 0"
echo ok
