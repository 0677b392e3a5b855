#!/usr/bin/env bash
# Checks that every part of the framework includes only the parts below it,
# and that nothing but the Qt layer includes Qt, Xlib or GLib.
#   CheckLayers.sh ROOT      checks the sources under ROOT (the repository)
#   CheckLayers.sh --self-test
#                            checks the check on small trees of its own
set -uo pipefail

# The framework parts each part may include, its own among them.
declare -A allowed=(
    [core]="core"
    [resource]="core resource"
    [file]="core resource file"
    [settings]="core resource file settings"
    [doc]="core resource file doc"
    [app]="core resource file settings doc app"
    [ui]="core resource file settings doc app ui"
)

# Prints one line per include that breaks the layering; exit 1 when any does.
check_tree() {
    local root=$1 bad=0 file part line target
    [ -d "$root/framework" ] || { echo "no framework folder under $root" >&2; return 2; }
    while IFS= read -r -d '' file; do
        part=${file#"$root"/framework/}
        part=${part%%/*}
        if [ -z "${allowed[$part]+set}" ]; then
            echo "${file#"$root"/}: part '$part' has no place among the layers"
            bad=1
            continue
        fi
        while IFS= read -r line; do
            if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"framework/([a-z]+)/ ]]; then
                target=${BASH_REMATCH[1]}
                if [[ " ${allowed[$part]} " != *" $target "* ]]; then
                    echo "${file#"$root"/}: $part includes framework/$target: $line"
                    bad=1
                fi
            elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"src/ ]]; then
                echo "${file#"$root"/}: the framework includes the program: $line"
                bad=1
            elif [[ $part != ui && $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q|qt|X11/|glib|gio/) ]]; then
                echo "${file#"$root"/}: $part is window-free but includes $line"
                bad=1
            fi
        done < "$file"
    done < <(find "$root/framework" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
    # The program knows nothing of Qt; the framework stands between.
    if [ -d "$root/src" ]; then
        while IFS= read -r -d '' file; do
            while IFS= read -r line; do
                if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q|qt|X11/|glib|gio/) ]]; then
                    echo "${file#"$root"/}: the program includes $line"
                    bad=1
                fi
            done < "$file"
        done < <(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
    fi
    return $bad
}

self_test() {
    local tmp failed=0 out
    tmp=$(mktemp -d) || return 1
    trap 'rm -rf "$tmp"' RETURN
    # name | file | its text | expected result (0 clean, 1 a breach)
    local cases=(
        "downward|framework/doc/CDoc.cpp|#include \"framework/file/CFile.h\"|0"
        "own part|framework/core/CObject.cpp|#include \"framework/core/CObject.h\"|0"
        "Qt in the Qt layer|framework/ui/CWnd.cpp|#include <QWidget>|0"
        "standard header|framework/settings/CReg.cpp|#include <string>|0"
        "document on a window|framework/doc/CDoc.cpp|#include \"framework/ui/CView.h\"|1"
        "document on the application|framework/doc/CDoc.cpp|#include \"framework/app/CWinApp.h\"|1"
        "spaced include upward|framework/file/CFile.cpp|  #  include \"framework/doc/CDocument.h\"|1"
        "Qt in the core|framework/core/CObject.h|#include <QObject>|1"
        "Qt module path|framework/app/CWinApp.cpp|#include <QtCore/QString>|1"
        "Xlib in the settings|framework/settings/CReg.cpp|#include <X11/Xlib.h>|1"
        "GLib in the application|framework/app/CWinApp.cpp|#include <glib.h>|1"
        "GLib in the Qt layer|framework/ui/CXbel.cpp|#include <glib/gstdio.h>|0"
        "program on GLib|src/app/CApp.cpp|#include <gio/gio.h>|1"
        "framework on the program|framework/ui/CWnd.cpp|#include \"src/app/CDolmiApp.h\"|1"
        "program on Qt|src/view/CView.cpp|#include <QPainter>|1"
        "unknown part|framework/extra/CThing.cpp|#include <string>|1"
    )
    local entry name path text want got
    for entry in "${cases[@]}"; do
        IFS='|' read -r name path text want <<<"$entry"
        rm -rf "${tmp:?}"/*
        mkdir -p "$tmp/framework/core" "$(dirname "$tmp/$path")"
        printf '#pragma once\n%s\n' "$text" > "$tmp/$path"
        out=$(check_tree "$tmp")
        got=$?
        if [ "$got" != "$want" ]; then
            echo "self-test '$name': result $got, expected $want; said: $out"
            failed=1
        elif [ "$want" = 1 ] && [[ $out != *"$path"* ]]; then
            echo "self-test '$name': the breach was not named: $out"
            failed=1
        fi
    done
    return $failed
}

if [ "${1:-}" = --self-test ]; then
    self_test
    exit
fi
check_tree "${1:?usage: CheckLayers.sh ROOT | --self-test}"
