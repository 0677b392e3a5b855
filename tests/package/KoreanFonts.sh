# shellcheck shell=bash
# What the Korean font checks share: the font folders of a Debian font
# package, and a fontconfig configuration that sees only them. Source it.

# Prints each folder that holds a font file of the installed package $1.
korean_font_dirs() {
    local list
    list=$(dpkg-query -L "$1" 2>/dev/null) || return 1
    grep -E '\.(ttf|ttc|otf)$' <<<"$list" | xargs -r -n1 dirname | sort -u
}

# Writes a fontconfig file at $2 that knows only the fonts of package $1,
# with its cache beside it.
korean_font_config() {
    local package=$1 config=$2 dirs dir
    dirs=$(korean_font_dirs "$package") && [ -n "$dirs" ] || {
        echo "$package is not installed or holds no fonts" >&2
        return 1
    }
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        while IFS= read -r dir; do
            echo "  <dir>$dir</dir>"
        done <<<"$dirs"
        echo "  <cachedir>$config.cache</cachedir>"
        echo '</fontconfig>'
    } >"$config"
}
