#!/usr/bin/env bash
# The launcher finds its entry for the running window on X11: the window's
# WM_CLASS class is the installed desktop entry's StartupWMClass.
source "$(dirname "$0")/lib.sh"

entry=$(dirname "$DOLMI")/../share/applications/io.github.dolmi.Dolmi.desktop
[ -f "$entry" ] || e2e_fail "no installed desktop entry at $entry"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$wm_class" ] || e2e_fail "the desktop entry has no StartupWMClass"

e2e_start_x
e2e_start_dolmi
win=$(e2e_wait_window "Untitled - Dolmi")

# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$win" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')
[ "$class" = "$wm_class" ] ||
    e2e_fail "the window's class is '$class' ($(xprop -id "$win" WM_CLASS)), the entry's StartupWMClass '$wm_class'"
echo PASS
