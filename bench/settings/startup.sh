#!/usr/bin/env bash
# What a settings file at the store's size limit adds to a start-up: the
# CPU time (user and system, hyperfine, mean of 30 runs after 3 warm-ups) of
# `dolmi -p FILE` (offscreen:
# the frame made hidden, the file read, the program ends, the exit step
# run), with an empty store and with one of about 15,000 keys just under
# 1 MiB beside the program's own keys. Each store is made by a first run and
# left to settle, as after a run long ago.
#   bench/settings/startup.sh DOLMI
set -euo pipefail
dolmi=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/dolmi-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data XDG_STATE_HOME=$work/state
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '\001\000\000\000\005\000\000\000\005\000\000\000' >"$work/points"
key='HKEY_CURRENT_USER\software\로컬 응용 프로그램 마법사에서 생성된 응용 프로그램\Dolmi'
for store in empty limit; do
    cfg=$work/config-$store
    mkdir -p "$cfg/dolmi"
    if [ "$store" = limit ]; then
        python3 - "$cfg/dolmi/registry.reg" "$key" "$work/points" <<'PY'
import sys
path, key, points = sys.argv[1:]
text = 'Windows Registry Editor Version 5.00\n\n[%s\\Recent File List]\n"File1"="%s"\n' % (key, points)
i = 0
while True:
    more = '\n[HKEY_CURRENT_USER\\software\\Many\\Key%d]\n"File1"="/home/me/%d"\n' % (i, i)
    # Room is left for the keys that the program's first run adds.
    if len((text + more).encode()) > (1 << 20) - 1024:
        break
    text += more
    i += 1
open(path, 'w').write(text)
PY
    fi
    XDG_CONFIG_HOME=$cfg "$dolmi" -p "$work/points" >/dev/null 2>&1
    "$root/bench/settle.sh" "$cfg/dolmi/registry.reg"
    hyperfine -N -w 3 -r 30 --export-json "$work/$store.json" \
        "env XDG_CONFIG_HOME=$cfg $dolmi -p $work/points" >/dev/null 2>"$work/$store.log"
    python3 -c 'import json, sys; r = json.load(open(sys.argv[1]))["results"][0]
print("%s store: %.1f ms" % (sys.argv[2], 1000 * (r["user"] + r["system"])))' "$work/$store.json" "$store"
done
