#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its name, control fields,
# dependencies and contents. With "release" as the fourth argument (a build
# with Debian's flags) it also runs lintian, which must report nothing, and
# checks the hardening of the packaged program.
set -euo pipefail
build=$1
id=$2
deb=$3
release=${4:-}

cd "$build"
rm -f "$deb"
cpack -G DEB >/dev/null
[ -f "$deb" ] || { echo "cpack made no $deb: $(ls ./*.deb 2>/dev/null)" >&2; exit 1; }

info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
errors=0
expect() { # what, pattern, text
    if ! grep -qE -- "$2" <<<"$3"; then
        echo "$deb: $1 (looked for /$2/)" >&2
        errors=1
    fi
}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dolmi ] || { echo "Package is $(field Package)" >&2; errors=1; }
[ "$(field Version)" = 1.0.0.1 ] || { echo "Version is $(field Version)" >&2; errors=1; }
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || { echo "Architecture is $(field Architecture)" >&2; errors=1; }
expect "no maintainer" '^ Maintainer: .+' "$info"
expect "no description" '^ Description: .+' "$info"
depends=$(field Depends)
# Computed from the binary: the C library, the C++ run-time, Qt's widgets and
# GLib; the fonts are named by hand, any one of them will do.
for lib in libc6 libstdc\\+\\+6 libqt6widgets6 libqt6core6 libglib2.0-0 qt6-qpa-plugins; do
    expect "Depends lacks $lib: $depends" "(^|, )$lib( |,|$)" "$depends"
done
# Any of Debian's Korean fonts draws the texts (package.KoreanFonts).
expect "Depends lacks the Korean fonts: $depends" \
    '(^|, )fonts-noto-cjk \| fonts-nanum \| fonts-unfonts-core \| fonts-baekmuk(,|$)' "$depends"

icons=()
for size in 16 24 32 48 64 128 256; do
    icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for path in ./usr/bin/dolmi \
    ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml \
    "${icons[@]}" \
    ./usr/share/man/man1/dolmi.1.gz \
    ./usr/share/doc/dolmi/copyright \
    ./usr/share/doc/dolmi/changelog.gz; do
    expect "lacks $path" "^${path//./\\.}\$" "$contents"
done
expect "Recommends lacks Qt's translations: $(field Recommends)" '(^|, )qt6-translations-l10n(,|$)' "$(field Recommends)"
# Fields that the project cannot fill truthfully stay out.
if [ -n "$(field Homepage)" ]; then
    echo "$deb: Homepage $(field Homepage) names no page of the project" >&2
    errors=1
fi

# Nothing of the build or the tests goes into the package.
unexpected=$(grep -vE '^\./(usr/((bin|share)/)?)?$|^\./usr/bin/dolmi$|^\./usr/share/(applications|metainfo|icons|man)(/.*)?$|^\./usr/share/doc/(dolmi/(copyright|changelog\.gz)?)?$' <<<"$contents" || true)
if [ -n "$unexpected" ]; then
    echo "$deb: unexpected files:" >&2
    echo "$unexpected" >&2
    errors=1
fi

if [ "$release" = release ]; then
    # Every error and warning of lintian fails; its notes are shown.
    if ! lintian --fail-on error,warning --display-info "$deb" >lintian.log 2>&1; then
        echo "$deb: lintian:" >&2
        cat lintian.log >&2
        errors=1
    elif [ -s lintian.log ]; then
        cat lintian.log
    fi
    unpacked=$(mktemp -d)
    trap 'rm -rf "$unpacked"' EXIT
    dpkg-deb -x "$deb" "$unpacked"
    bash "$(dirname "$0")/CheckHardening.sh" "$unpacked/usr/bin/dolmi" || errors=1
fi
exit $errors
