#!/usr/bin/env bash
# The manual page formats without a warning and documents the command line,
# the point-file format and the settings file.
set -euo pipefail
page=$1

# Neither on a Unicode terminal nor on a plain ASCII one (LANG=C) may a
# character go missing.
for locale in C.UTF-8 C; do
    warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
        echo "under LC_ALL=$locale:" >&2
        echo "$warnings" >&2
        exit 1
    fi
done

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 MAN_KEEP_FORMATTING=0 man -E UTF-8 -l "$page" 2>/dev/null | col -bx)
missing=0
for want in "SYNOPSIS" "OPTIONS" "FILE FORMAT" "FILES" "ENVIRONMENT" "EXIT STATUS" "SEE ALSO" \
    "--help" "--version" "dolmi 1.0.0.1" \
    "-p file" "-pt file printer driver port" "-Register, -Regserver" \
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
