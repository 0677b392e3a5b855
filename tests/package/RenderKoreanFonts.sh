#!/usr/bin/env bash
# Renders the program's File menu and About box once for each Korean font
# package, fontconfig seeing that package's fonts alone, for a person to look
# at: every Hangul syllable must show as a glyph, never as an empty box.
# package.KoreanFonts checks the glyph coverage automatically; this shows the
# result on screen. A package without Hangul (fonts-dejavu-core) shows what
# the boxes look like.
#   DOLMI=build/install/bin/dolmi RenderKoreanFonts.sh OUTDIR [PACKAGE...]
# writes OUTDIR/PACKAGE-menu.png and OUTDIR/PACKAGE-about.png.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/KoreanFonts.sh"
out=$1
shift
[ $# -gt 0 ] || set -- fonts-noto-cjk fonts-nanum fonts-unfonts-core fonts-baekmuk
mkdir -p "$out"
shot="$E2E_WORK/shot.png"

# Captures the screen into $1 once two captures in a row are the same.
capture_settled() {
    local previous="$E2E_WORK/previous.png"
    e2e_capture "$previous"
    while :; do
        e2e_capture "$shot"
        cmp -s "$shot.rgb" "$previous.rgb" && break
        e2e_in_time || e2e_fail "the screen never settled for $1"
        cp "$shot" "$previous"
        cp "$shot.rgb" "$previous.rgb"
    done
    cp "$shot" "$1"
}

e2e_start_x
for package in "$@"; do
    config="$E2E_WORK/$package.conf"
    korean_font_config "$package" "$config" || e2e_fail "no fonts of $package"
    export FONTCONFIG_FILE=$config
    e2e_start_dolmi
    win=$(e2e_wait_window "Untitled - Dolmi")
    e2e_open_menu "$win" alt+f >/dev/null
    capture_settled "$out/$package-menu.png"
    e2e_menu_keys Escape
    e2e_wait_menu_closed
    e2e_keys "$win" alt+h a
    box=$(e2e_wait_window "Dolmi 정보")
    capture_settled "$out/$package-about.png"
    e2e_keys "$box" Escape
    e2e_wait_gone "Dolmi 정보"
    e2e_keys "$win" alt+f x
    e2e_wait_exit
    unset FONTCONFIG_FILE
    echo "$package: $out/$package-menu.png $out/$package-about.png"
done
