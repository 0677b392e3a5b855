#!/usr/bin/env bash
# Installs the Debian 12 packages that Dolmi needs to build and run, and with
# --test those that its tests and benchmarks need too. Does nothing when they
# are all present.
set -euo pipefail

# What building and running the program need.
packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
    libx11-dev
    libglib2.0-dev # GBookmarkFile: the desktop's recent files
    binutils-mingw-w64-i686 cpp
    fonts-noto-cjk
    dpkg-dev # dpkg-buildflags gives the release build Debian's hardening flags
    qt6-translations-l10n # Qt's own dialog texts in the user's language
)

# What the tests and benchmarks need besides (tools/setup.sh --test).
test_packages=(
    libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils imagemagick
    openbox # a real window manager for the end-to-end tests of focus, modality and docking
    weston      # a headless Wayland compositor for the floating bar's move
    qt6-wayland # Qt's Wayland platform, for the same test
    clang libclang-rt-14-dev llvm
    desktop-file-utils appstream file man-db
    valgrind strace
    hyperfine heaptrack libbenchmark-dev
    acl   # getfacl/setfacl: the save tests check access lists
    attr  # getfattr/setfattr: the save tests check extended attributes
    lintian # checks the Debian package
    fonts-nanum fonts-unfonts-core fonts-baekmuk # the other Korean fonts the package accepts
    at-spi2-core dbus-daemon python3-pyatspi gir1.2-atspi-2.0 # the accessibility test
    libxtst-dev  # the benchmarks' own clicks, timed to the pixel (bench/xdrive)
    libsm-dev    # the end-to-end tests' own session manager (tests/e2e/xsmp)
)

if [ "${1:-}" = --test ]; then
    packages+=("${test_packages[@]}")
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--test]" >&2
    exit 2
fi

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != 'install ok installed' ]; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
