#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its name, control fields,
# dependencies and contents.
set -euo pipefail
build=$1
id=$2
deb=$3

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
# Computed from the binary: the C library, the C++ run-time and Qt's widgets;
# the font is named by hand.
for lib in libc6 libstdc\\+\\+6 libqt6widgets6 libqt6core6 fonts-noto-cjk qt6-qpa-plugins; do
    expect "Depends lacks $lib: $depends" "(^|, )$lib( |,|$)" "$depends"
done

for path in ./usr/bin/dolmi \
    ./usr/share/applications/$id.desktop \
    ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/$id.png \
    ./usr/share/icons/hicolor/32x32/apps/$id.png \
    ./usr/share/icons/hicolor/48x48/apps/$id.png \
    ./usr/share/man/man1/dolmi.1.gz; do
    expect "lacks $path" "^${path//./\\.}\$" "$contents"
done
# Nothing of the build or the tests goes into the package.
unexpected=$(grep -vE '^\./(usr/((bin|share)/)?)?$|^\./usr/bin/dolmi$|^\./usr/share/(applications|metainfo|icons|man)(/.*)?$' <<<"$contents" || true)
if [ -n "$unexpected" ]; then
    echo "$deb: unexpected files:" >&2
    echo "$unexpected" >&2
    errors=1
fi
exit $errors
