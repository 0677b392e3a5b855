#!/usr/bin/env bash
# Installs the Debian 12 packages that Dolmi needs to build, run and test.
# Does nothing when they are all present.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
    libx11-dev
    binutils-mingw-w64-i686 cpp
    fonts-noto-cjk
    libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils imagemagick
    openbox # a real window manager for the end-to-end tests of focus, modality and docking
    weston      # a headless Wayland compositor for the floating bar's move
    qt6-wayland # Qt's Wayland platform, for the same test
    clang libclang-rt-14-dev llvm
    desktop-file-utils appstream dpkg-dev file man-db
    valgrind strace
    hyperfine heaptrack libbenchmark-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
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
