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
    esac
}

e2e_start_x
for case in deep huge pipe zero; do
    export XDG_CONFIG_HOME="$E2E_WORK/config-$case"
    folder="$XDG_CONFIG_HOME/dolmi"
    reg="$folder/registry.reg"
    mkdir -p "$folder"
    make_settings "$case" "$reg"
    size=$(stat -L -c %s "$reg" 2>/dev/null || echo 0)

    e2e_start_dolmi points
    win=$(e2e_wait_window 'points - Dolmi') || e2e_fail "$case: no window"
    e2e_keys "$win" alt+f x
    e2e_wait_exit
    [ "$E2E_EXIT_STATUS" = 0 ] || e2e_fail "$case: exit status $E2E_EXIT_STATUS"
    ! grep -q '\.tmp-' <<<"$(ls "$folder")" || e2e_fail "$case: a temporary file was left"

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
    esac
    echo "$case: ok"
done
echo "PASS"
