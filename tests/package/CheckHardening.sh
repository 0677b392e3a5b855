#!/usr/bin/env bash
# The program carries Debian's hardening: a position-independent executable,
# read-only relocations bound at start (RELRO and BIND_NOW), the stack
# protector, and _FORTIFY_SOURCE's checked variants of the C library's
# functions wherever it calls a function that has one.
set -euo pipefail
binary=$1

errors=0
fail() { echo "$binary: $*" >&2; errors=1; }

header=$(readelf -h "$binary")
dynamic=$(readelf -d "$binary")
segments=$(readelf -lW "$binary")
imports=$(readelf --dyn-syms -W "$binary" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)

grep -q 'Type: *DYN' <<<"$header" || fail "is not position independent (ELF type $(grep 'Type:' <<<"$header"))"
grep -qE 'FLAGS_1.*PIE' <<<"$dynamic" || fail "is not marked PIE"
grep -q 'GNU_RELRO' <<<"$segments" || fail "has no RELRO segment"
grep -qE '\(BIND_NOW\)|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "binds its symbols lazily (no BIND_NOW)"
grep -qx '__stack_chk_fail' <<<"$imports" || fail "has no stack protector (__stack_chk_fail not used)"

# The fortified functions the C library offers, and the plain ones of them
# that the program calls.
# awk reads the whole list (more than a pipe holds): stopping at the first
# match would end ldconfig by SIGPIPE, a failure under pipefail.
libc=$(ldconfig -p | awk '!found && /libc\.so\.6 .*x86-64|libc\.so\.6 \(libc6/ { print $NF; found = 1 }')
[ -n "$libc" ] || libc=$(gcc -print-file-name=libc.so.6)
checked=$(readelf --dyn-syms -W "$libc" | awk '{ sub(/@.*/, "", $8); print $8 }' |
    sed -n 's/^__\(.*\)_chk$/\1/p' | sort -u)
fortified=$(grep -E '^__.*_chk$' <<<"$imports" | grep -vx '__stack_chk_fail' || true)
plain=$(comm -12 <(echo "$checked") <(echo "$imports") | tr '\n' ' ')
if [ -z "$fortified" ] && [ -n "$plain" ]; then
    fail "calls $plain without their _FORTIFY_SOURCE checks"
fi
exit $errors
