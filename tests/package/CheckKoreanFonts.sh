#!/usr/bin/env bash
# Checks that each font package the Debian package accepts for its Korean
# texts has a font with a glyph for every character of the program's texts
# (the string literals of its resource scripts: menus, prompts, the About
# box, the framework's messages), fontconfig seeing that package's fonts
# alone. Qt draws a character that no font covers as an empty box.
#   CheckKoreanFonts.sh RESOURCE_SCRIPT... -- PACKAGE...
set -euo pipefail
scripts=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    scripts+=("$1")
    shift
done
[ $# -gt 1 ] || { echo "usage: $0 RESOURCE_SCRIPT... -- PACKAGE..." >&2; exit 2; }
shift
source "$(dirname "$0")/KoreanFonts.sh"

# The code points of the texts as fontconfig's charset ranges.
charset=$(python3 - "${scripts[@]}" <<'PY'
import re, sys
chars = set()
for name in sys.argv[1:]:
    text = open(name, encoding="utf-8").read()
    chars |= {ord(c) for lit in re.findall(r'"((?:[^"\\]|\\.)*)"', text) for c in lit}
chars = sorted(c for c in chars if c >= 0x20)
if not any(0xAC00 <= c <= 0xD7A3 for c in chars):
    sys.exit("no Hangul among the texts of " + " ".join(sys.argv[1:]))
print(" ".join("%x" % c for c in chars))
PY
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
errors=0
for package in "$@"; do
    config="$work/$package.conf"
    korean_font_config "$package" "$config" || { errors=1; continue; }
    fonts=$(FONTCONFIG_FILE=$config fc-list ":charset=$charset" file)
    if [ -z "$fonts" ]; then
        missing=()
        for code in $charset; do
            [ -n "$(FONTCONFIG_FILE=$config fc-list ":charset=$code" file)" ] || missing+=("U+$code")
        done
        echo "$package: no font covers every character of the texts;" \
            "${#missing[@]} have no glyph in any: ${missing[*]:0:10}" >&2
        errors=1
    else
        echo "$package: $(wc -l <<<"$fonts") fonts cover the texts"
    fi
done
exit $errors
