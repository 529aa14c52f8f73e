#!/usr/bin/env bash
# Changing the history and the bookmarks from the command line: a recognised track can be
# bookmarked once, an unknown one not at all; removals take the records and their blob files.
# history_changes_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
sample=$VARNELLO_HOME/sample.wav
python3 - "$source/resources/samples/melody.wav" "$sample" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getframerate()))
PY
source "$source/tests/scripts/checks.sh"
blobs() { find "$VARNELLO_HOME/Library/model/3/blobs" -type f | wc -l; }

"$source/scripts/with-service" "$service" -- "$varnello" recognize "$sample" >/dev/null 2>&1
printed=$("$source/scripts/with-service" "$service" -- "$varnello" recognize "$sample" 2>&1 >/dev/null |
  sed -n 's/.* found (search \(.*\))$/\1/p')
ids=$("$varnello" history 2>/dev/null | sed -n 's/.*\[\(.*\)\]$/\1/p')
check "two searches" 2 "$(wc -l <<<"$ids")"
# One ID names a search everywhere: the one recognize prints is the newest listed, and play takes it.
check "recognize prints the listed ID" "$(head -1 <<<"$ids")" "$printed"
check "the JSON listing has it" "$printed" \
  "$("$varnello" history --json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["id"])')"
# The preview's address names the service that answered: play against one that stays up.
"$service" --port 0 >"$VARNELLO_HOME/service.log" 2>&1 &
service_pid=$!
port=$(service_port "$VARNELLO_HOME/service.log")
"$varnello" --service "127.0.0.1:$port" recognize "$sample" >/dev/null 2>&1
printed=$("$varnello" history --json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["id"])')
"$varnello" --service "127.0.0.1:$port" --output-file "$VARNELLO_HOME/p.wav" play "$printed" >/dev/null 2>&1
check "play takes the printed ID: exit code" 0 "$?"
stop_job "$service_pid"; wait "$service_pid" 2>/dev/null
"$varnello" history remove "$printed" >/dev/null 2>&1

"$varnello" bookmarks add 200001 >/dev/null 2>&1; code=$?
check "bookmark: exit code" 0 "$code"
"$varnello" bookmarks add 200001 >/dev/null 2>&1
check "bookmarked once" 1 "$("$varnello" bookmarks 2>/dev/null | grep -c '^200001')"
"$varnello" bookmarks add 404 >/dev/null 2>&1; code=$?
check "unknown track: exit code" 2 "$code"
check "blob files: two searches and a bookmark" 3 "$(blobs)"

"$varnello" history remove "$(head -1 <<<"$ids")" >/dev/null 2>&1; code=$?
check "remove: exit code" 0 "$code"
check "remove: one search left" 1 "$("$varnello" history 2>/dev/null | grep -c found)"
"$varnello" history remove "$(head -1 <<<"$ids")" >/dev/null 2>&1; code=$?
check "remove again: exit code" 2 "$code"
# The bookmark goes by the ID its listing shows, or by its sync ID.
sync_id=$("$varnello" bookmarks --json 2>/dev/null | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["syncId"])')
check "the listing labels its columns" "ID KIND STATE TITLE" "$("$varnello" bookmarks 2>/dev/null | head -1 | tr -s ' ')"
"$varnello" bookmarks remove "$sync_id" >/dev/null 2>&1
check "removed by its sync ID" "" "$("$varnello" bookmarks 2>/dev/null)"
"$varnello" history clear --yes >/dev/null 2>&1; code=$?
check "clear: exit code" 0 "$code"
check "clear: no searches" "" "$("$varnello" history 2>/dev/null)"
check "clear: no bookmarks" "" "$("$varnello" bookmarks 2>/dev/null)"
check "no blob file left" 0 "$(blobs)"
"$varnello" sync >/dev/null 2>&1; code=$?
check "sync while nobody is signed in: exit code" 1 "$code"
[ "$failures" -eq 0 ] && echo "history changes: all checks passed"
exit $((failures > 0))
