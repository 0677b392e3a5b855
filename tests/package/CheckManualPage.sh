#!/usr/bin/env bash
# The manual page formats without a warning and documents the command line,
# the point-file format and the settings file.
set -euo pipefail
page=$1

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$warnings" >&2
    exit 1
fi

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 MAN_KEEP_FORMATTING=0 man -E UTF-8 -l "$page" 2>/dev/null | col -bx)
missing=0
for want in "SYNOPSIS" "OPTIONS" "FILE FORMAT" "FILES" \
    "EXIT STATUS" "-p file" "-pt file printer driver port" "-Register, -Regserver" \
    "-Unregister, -Unregserver" "-Embedding" "-Automation" "-dde" \
    "ends the switches" "is not a switch" \
    "little-endian" "4 + 8 × count" \
    "\$XDG_CONFIG_HOME/dolmi/registry.reg" "Recent File List"; do
    if ! grep -qF -- "$want" <<<"$text"; then
        echo "$page: missing \"$want\"" >&2
        missing=1
    fi
done
exit $missing
