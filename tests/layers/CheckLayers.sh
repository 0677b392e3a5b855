#!/usr/bin/env bash
# Checks that every part of the framework includes only the parts below it,
# that every topic of the Qt layer (framework/ui/<topic>/) includes only the
# topics below it, and that nothing but the Qt layer includes Qt, Xlib or GLib.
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

# The topics of the Qt layer, lowest first, and the topics each may include,
# its own among them.
ui_topics=(base paint window session dialog frame bars access main)
declare -A ui_allowed=()
below=""
for topic in "${ui_topics[@]}"; do
    below+="${below:+ }$topic"
    ui_allowed[$topic]=$below
done
unset below topic

# An include of the window system: Qt, Xlib, GLib.
window_include='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q|qt|X11/|glib|gio/)'

# The repository path of an include that climbs out of the including file's
# folder with "..", resolved from that folder. (Any other include names its
# file from the repository's top, framework/... or src/..., or from the
# file's own folder.)
resolve_include() { # FILE-RELATIVE-TO-ROOT INCLUDED
    local from=$1 target=$2 part
    local -a parts=() from_parts target_parts
    IFS=/ read -ra from_parts <<<"${from%/*}"
    IFS=/ read -ra target_parts <<<"$target"
    for part in "${from_parts[@]}" "${target_parts[@]}"; do
        case $part in
        '' | .) ;;
        ..) if [ ${#parts[@]} -eq 0 ] || [ "${parts[-1]}" = .. ]; then parts+=(..); else unset 'parts[-1]'; fi ;;
        *) parts+=("$part") ;;
        esac
    done
    local IFS=/
    echo "${parts[*]}"
}

# Prints one line per include that breaks the layering; exit 1 when any does.
check_tree() {
    local root=$1 bad=0 file rel part topic line written included target target_topic
    [ -d "$root/framework" ] || { echo "no framework folder under $root" >&2; return 2; }
    while IFS= read -r -d '' file; do
        rel=${file#"$root"/}
        part=${rel#framework/}
        part=${part%%/*}
        if [ -z "${allowed[$part]+set}" ]; then
            echo "$rel: part '$part' has no place among the layers"
            bad=1
            continue
        fi
        topic=
        if [ "$part" = ui ]; then
            topic=${rel#framework/ui/}
            [[ $topic == */* ]] && topic=${topic%%/*} || topic=
            if [ -z "$topic" ] || [ -z "${ui_allowed[$topic]+set}" ]; then
                echo "$rel: the Qt layer has no topic '${topic:-(none)}' for it"
                bad=1
                continue
            fi
        fi
        while IFS= read -r line; do
            if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"\<]([^\"\>]*)[\"\>] ]]; then
                written=${BASH_REMATCH[1]}
                included=$written
                [[ $written != *..* ]] || included=$(resolve_include "$rel" "$written")
                if [[ $included =~ ^framework/([a-z]+)/ ]]; then
                    target=${BASH_REMATCH[1]}
                    if [[ " ${allowed[$part]} " != *" $target "* ]]; then
                        echo "$rel: $part includes framework/$target: $line"
                        bad=1
                    elif [ -n "$topic" ] && [ "$target" = ui ]; then
                        target_topic=
                        [[ $included =~ ^framework/ui/([a-z]+)/ ]] && target_topic=${BASH_REMATCH[1]}
                        if [[ " ${ui_allowed[$topic]} " != *" $target_topic "* ]]; then
                            echo "$rel: ui/$topic includes ui/${target_topic:-(no topic)}: $line"
                            bad=1
                        fi
                    fi
                elif [[ $included == src/* ]]; then
                    echo "$rel: the framework includes the program: $line"
                    bad=1
                elif [[ $written == *..* ]]; then
                    echo "$rel: the include climbs out of the framework: $line"
                    bad=1
                fi
            fi
            if [[ $part != ui && $line =~ $window_include ]]; then
                echo "$rel: $part is window-free but includes $line"
                bad=1
            fi
        done < "$file"
    done < <(find "$root/framework" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
    # The program knows nothing of Qt; the framework stands between.
    if [ -d "$root/src" ]; then
        while IFS= read -r -d '' file; do
            while IFS= read -r line; do
                if [[ $line =~ $window_include ]]; then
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
        "Qt in the Qt layer|framework/ui/window/CWnd.cpp|#include <QWidget>|0"
        "standard header|framework/settings/CReg.cpp|#include <string>|0"
        "document on a window|framework/doc/CDoc.cpp|#include \"framework/ui/frame/CView.h\"|1"
        "document on the application|framework/doc/CDoc.cpp|#include \"framework/app/CWinApp.h\"|1"
        "spaced include upward|framework/file/CFile.cpp|  #  include \"framework/doc/CDocument.h\"|1"
        "Qt in the core|framework/core/CObject.h|#include <QObject>|1"
        "Qt module path|framework/app/CWinApp.cpp|#include <QtCore/QString>|1"
        "Xlib in the settings|framework/settings/CReg.cpp|#include <X11/Xlib.h>|1"
        "GLib in the application|framework/app/CWinApp.cpp|#include <glib.h>|1"
        "GLib in the Qt layer|framework/ui/main/CXbel.cpp|#include <glib/gstdio.h>|0"
        "program on GLib|src/app/CApp.cpp|#include <gio/gio.h>|1"
        "framework on the program|framework/ui/window/CWnd.cpp|#include \"src/app/CDolmiApp.h\"|1"
        "program on Qt|src/view/CView.cpp|#include <QPainter>|1"
        "unknown part|framework/extra/CThing.cpp|#include <string>|1"
        "relative, own part|framework/doc/CDoc.cpp|#include \"../doc/CDocument.h\"|0"
        "relative, downward|framework/doc/view/CDocView.cpp|#include \"../../file/CFile.h\"|0"
        "relative, upward|framework/doc/CDoc.cpp|#include \"../ui/CView.h\"|1"
        "relative, upward from a sub-folder|framework/file/sub/CPath.cpp|#include \"./../../app/CWinApp.h\"|1"
        "relative, the program|framework/ui/window/CWnd.cpp|#include \"../../../src/app/CDolmiApp.h\"|1"
        "relative, out of the tree|framework/core/CObject.cpp|#include \"../../../elsewhere/X.h\"|1"
        "relative, above the tree and back|framework/core/CObject.cpp|#include \"../../../../framework/core/CObject.h\"|1"
        "angle brackets upward|framework/core/CObject.cpp|#include <framework/ui/window/CWnd.h>|1"
        "topic downward|framework/ui/frame/CFrame.cpp|#include \"framework/ui/window/CWnd.h\"|0"
        "topic, own|framework/ui/bars/CBar.cpp|#include \"framework/ui/bars/CToolBar.h\"|0"
        "topic upward|framework/ui/window/CWnd.cpp|#include \"framework/ui/frame/CFrameWnd.h\"|1"
        "topic upward, relative|framework/ui/paint/CDC.cpp|#include \"../window/AfxWin.h\"|1"
        "topic upward, angle brackets|framework/ui/base/CKeys.cpp|#include <framework/ui/main/AfxWinMain.h>|1"
        "source outside the topics|framework/ui/CLoose.cpp|#include <string>|1"
        "unknown topic|framework/ui/extra/CThing.cpp|#include <string>|1"
        "include of no topic|framework/ui/bars/CBar.cpp|#include \"framework/ui/CLoose.h\"|1"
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
