#!/usr/bin/env bash
# Settings files that no run of the program writes, one run each with a point
# file on the command line: the main window comes up, and after Exit the
# settings are what the store's rules say:
#   deep   a key nested 50,000 levels deep (100 KB) beside a list: read,
#          the deep key kept, the list updated
#   huge   a well-formed file over the 1 MiB limit: set aside whole as
#          registry.reg.damaged-*, a new file with this run's list
#   pipe   a named pipe: neither read nor replaced, still a pipe
#   zero   a link to /dev/zero: neither read nor replaced, still that link
#   linked a link into a dotfiles folder whose file is damaged: still that
#          link, the damaged file set aside whole beside itself, and a new
#          file there with this run's list
#   notes  beside a list, the user's registry.reg.tmp-notes and a marked
#          file named like a temporary file but not of its form, both old:
#          both stay
#   utf16  a list in UTF-16 LE with a byte-order mark: read, and written
#          back in UTF-16 LE with this run's list
#   other  a list in a file of root's, the program run as nobody: read (the
#          window's recent-file list shows it), not replaced, and standard
#          error says why
source "$(dirname "$0")/lib.sh"

files="$E2E_WORK/files"
mkdir -p "$files"
cd "$files"
e2e_write_points points 10 10
key='HKEY_CURRENT_USER\software\로컬 응용 프로그램 마법사에서 생성된 응용 프로그램\Dolmi'
header='Windows Registry Editor Version 5.00'

make_settings() { # CASE FILE
    case $1 in
    deep)
        {
            printf '%s\n\n[%s\\Recent File List]\n"File1"="%s/old"\n\n[HKEY_CURRENT_USER' \
                "$header" "$key" "$files"
            head -c 50000 /dev/zero | sed 's/\x0/\\k/g'
            printf ']\n"Deep"="end"\n'
        } >"$2"
        ;;
    huge)
        {
            printf '%s\n\n[%s\\Recent File List]\n"File1"="%s/old"\n' "$header" "$key" "$files"
            for i in $(seq 20000); do printf '\n[HKEY_CURRENT_USER\\software\\Many\\Key%d]\n"File1"="/home/me/%d"\n' "$i" "$i"; done
        } >"$2"
        ;;
    pipe) mkfifo "$2" ;;
    zero) ln -s /dev/zero "$2" ;;
    linked)
        mkdir -p "$XDG_CONFIG_HOME/dotfiles"
        printf '[HKEY_CURRENT_USER\\software]\n"File1"="/broken\n' >"$XDG_CONFIG_HOME/dotfiles/registry.reg"
        ln -s ../dotfiles/registry.reg "$2"
        ;;
    notes)
        printf '%s\n\n[%s\\Recent File List]\n"File1"="%s/old"\n' "$header" "$key" "$files" >"$2"
        echo 'my notes' >"$2.tmp-notes"
        echo 'my backup' >"$2.tmp-backup"
        setfattr -n user.dolmi.save-copy -v 1 "$2.tmp-backup"
        touch -d '-10 minutes' "$2.tmp-notes" "$2.tmp-backup"
        ;;
    utf16)
        printf '%s\r\n\r\n[%s\\Recent File List]\r\n"File1"="%s/old"\r\n' "$header" "$key" "$files" |
            iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$2"
        ;;
    other)
        printf '%s\n\n[%s\\Recent File List]\n"File1"="%s/old"\n' "$header" "$key" "$files" >"$2"
        chmod 0644 "$2"
        chown -R nobody:nogroup "$XDG_CONFIG_HOME"
        chown root:root "$2"
        ;;
    esac
}

# Runs the installed program as nobody (for the case "other"); the test's
# folders are opened to it.
as_nobody="$E2E_WORK/as-nobody"
printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups %q "$@"\n' "$DOLMI" >"$as_nobody"
chmod 0755 "$as_nobody"

e2e_start_x
cases="deep huge pipe zero linked notes utf16"
[ "$(id -u)" != 0 ] || cases="$cases other"
for case in $cases; do
    export XDG_CONFIG_HOME="$E2E_WORK/config-$case"
    folder="$XDG_CONFIG_HOME/dolmi"
    reg="$folder/registry.reg"
    mkdir -p "$folder"
    make_settings "$case" "$reg"
    size=$(stat -L -c %s "$reg" 2>/dev/null || echo 0)

    if [ "$case" = other ]; then
        chmod 0755 "$E2E_WORK" "$files"
        chmod 0644 "$files/points"
        DOLMI="$as_nobody" e2e_start_dolmi points
    else
        e2e_start_dolmi points
    fi
    win=$(e2e_wait_window 'points - Dolmi') || e2e_fail "$case: no window"
    e2e_keys "$win" alt+f x
    e2e_wait_exit
    [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "$case: exit status $E2E_EXIT_STATUS"
    left=$(ls "$folder" | grep '\.tmp-[0-9]' || true)
    [ -z "$left" ] || e2e_fail "$case: a temporary file was left: $left"

    case $case in
    deep)
        e2e_expect_recent "$files/points" "$files/old"
        grep -q '^"Deep"="end"$' "$reg" || e2e_fail "deep: the deep key was lost"
        [ "$(grep -o '\\k' "$reg" | wc -l)" -eq 50000 ] || e2e_fail "deep: the deep key was cut"
        ;;
    huge)
        aside=$(ls "$folder" | grep '^registry\.reg\.damaged-' || true)
        [ -n "$aside" ] || e2e_fail "huge: the file was not set aside"
        [ "$(stat -c %s "$folder/$aside")" = "$size" ] || e2e_fail "huge: the file set aside is not whole"
        [ "$size" -gt 1048576 ] || e2e_fail "huge: the test file is not beyond the limit"
        e2e_expect_recent "$files/points"
        ;;
    pipe)
        [ -p "$reg" ] || e2e_fail "pipe: the pipe was replaced"
        [ "$(ls "$folder" | grep -vc '^registry\.reg\(\.lock\)\?$')" = 0 ] ||
            e2e_fail "pipe: other files appeared: $(ls "$folder")"
        ;;
    zero)
        [ "$(readlink "$reg")" = /dev/zero ] || e2e_fail "zero: the link was replaced"
        ;;
    linked)
        [ "$(readlink "$reg")" = ../dotfiles/registry.reg ] || e2e_fail "linked: the link was replaced"
        aside=$(ls "$XDG_CONFIG_HOME/dotfiles" | grep '^registry\.reg\.damaged-' || true)
        [ -n "$aside" ] || e2e_fail "linked: the damaged file was not set aside beside itself"
        grep -q '^"File1"="/broken$' "$XDG_CONFIG_HOME/dotfiles/$aside" ||
            e2e_fail "linked: the file set aside is not the damaged one"
        [ -f "$XDG_CONFIG_HOME/dotfiles/registry.reg" ] || e2e_fail "linked: no new file behind the link"
        e2e_expect_recent "$files/points"
        ;;
    notes)
        [ "$(cat "$reg.tmp-notes")" = 'my notes' ] || e2e_fail "notes: the user's notes were removed"
        [ "$(cat "$reg.tmp-backup")" = 'my backup' ] || e2e_fail "notes: the user's backup was removed"
        e2e_expect_recent "$files/points" "$files/old"
        ;;
    utf16)
        [ "$(head -c 2 "$reg" | od -An -tx1 | tr -d ' ')" = fffe ] ||
            e2e_fail "utf16: not written back in UTF-16 LE"
        tail -c +3 "$reg" | iconv -f UTF-16LE -t UTF-8 | tr -d '\r' >"$E2E_WORK/utf16.reg"
        XDG_CONFIG_HOME="$E2E_WORK/utf16-view" && mkdir -p "$XDG_CONFIG_HOME/dolmi" &&
            cp "$E2E_WORK/utf16.reg" "$XDG_CONFIG_HOME/dolmi/registry.reg"
        e2e_expect_recent "$files/points" "$files/old"
        ;;
    other)
        [ "$(stat -c %u "$reg")" = 0 ] || e2e_fail "other: the file was replaced by one of nobody's"
        e2e_expect_recent "$files/old"
        grep -q '^dolmi: the recent-file list was not written: .*registry.reg belongs to another user$' \
            "$E2E_WORK/dolmi.log" || e2e_fail "other: standard error does not say why: $(cat "$E2E_WORK/dolmi.log")"
        ;;
    esac
    echo "$case: ok"
done
echo "PASS"
