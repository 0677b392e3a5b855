#!/usr/bin/env bash
# Checks that each font package the Debian package accepts for its Korean
# texts draws every character of the program's texts (the string literals of
# its resource scripts: menus, prompts, the About box, the framework's
# messages), fontconfig seeing that package's fonts alone: one of its fonts
# has a glyph for every character (fc-list), and Qt, laying each text out in
# the application's font with its fallbacks, finds a glyph for each
# (GLYPH_CHECK, tests/package/GlyphCheck.cpp). Qt draws a character without
# a glyph as an empty box.
#   CheckKoreanFonts.sh GLYPH_CHECK RESOURCE_SCRIPT... -- PACKAGE...
set -euo pipefail
glyph_check=$1
shift
scripts=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    scripts+=("$1")
    shift
done
[ $# -gt 1 ] || { echo "usage: $0 GLYPH_CHECK RESOURCE_SCRIPT... -- PACKAGE..." >&2; exit 2; }
shift
source "$(dirname "$0")/KoreanFonts.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The texts as shown (escapes and mnemonic marks taken out), one a line,
# into $work/texts; their code points as fontconfig's charset.
charset=$(python3 - "$work/texts" "${scripts[@]}" <<'PY'
import re, sys
texts = []
for name in sys.argv[2:]:
    source = open(name, encoding="utf-8").read()
    for lit in re.findall(r'"((?:[^"\\]|\\.)*)"', source):
        lit = re.sub(r"\\[tn]", " ", lit).replace("&&", "\0").replace("&", "").replace("\0", "&")
        if lit.strip():
            texts.append(lit)
chars = sorted({ord(c) for text in texts for c in text if ord(c) > 0x20})
if not any(0xAC00 <= c <= 0xD7A3 for c in chars):
    sys.exit("no Hangul among the texts of " + " ".join(sys.argv[2:]))
open(sys.argv[1], "w", encoding="utf-8").write("\n".join(texts) + "\n")
print(" ".join("%x" % c for c in chars))
PY
)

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
    if ! drawn=$(QT_QPA_PLATFORM=offscreen FONTCONFIG_FILE=$config "$glyph_check" "$work/texts" 2>&1); then
        echo "$package: Qt draws empty boxes:" >&2
        echo "$drawn" >&2
        errors=1
    else
        echo "$package: ${drawn##*$'\n'}"
    fi
done
exit $errors
