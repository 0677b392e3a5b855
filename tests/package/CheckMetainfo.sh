#!/usr/bin/env bash
# The AppStream metainfo validates without a single note (error, warning or
# information), names the project's licence and the desktop icon, and holds
# no web address: the project has no site that one could point to.
set -euo pipefail
metainfo=$1

fail() { echo "$metainfo: $*" >&2; exit 1; }

report=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1) || fail "does not validate:"$'\n'"$report"
if grep -qE '^[EWI]: ' <<<"$report"; then
    fail "validates with notes:"$'\n'"$report"
fi
id=$(basename "$metainfo" .metainfo.xml)
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "does not name the MIT licence"
grep -q "<icon type=\"stock\">$id</icon>" "$metainfo" || fail "does not name the icon $id"
if grep -qE 'https?://' "$metainfo"; then
    fail "holds a web address: $(grep -m 1 -oE 'https?://[^<"]*' "$metainfo")"
fi
