#!/usr/bin/env bash
# Waits until the settings file is older than the settings store's file-time
# step (2 s), as it is when the program starts long after its last exit: only
# then does the exit step trust what the start-up read, without reading the
# file again under the lock.
#   bench/settle.sh SETTINGS_FILE
set -euo pipefail
file=$1
[ -e "$file" ] || exit 0
while [ "$(date +%s)" -le $(($(stat -c %Z "$file") + 2)) ]; do
    sleep 0.1
done
