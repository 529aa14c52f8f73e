#!/usr/bin/env bash
# A signed-in home syncs against servers that answer badly (wrong checksums, answers longer than
# asked for, endless and deep answers, revision games, HTTP 500): every sync ends with exit 2 and
# a reason, and the home keeps every search and bookmark it had.
# sync_hostile_server_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
work=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
"$service" --port 0 >"$work/service.log" 2>&1 &
service_pid=$!
hostile_pid=
trap 'stop_job "$service_pid"; stop_job "$hostile_pid"; wait 2>/dev/null; rm -rf "$work"' EXIT
port=$(service_port "$work/service.log") || { echo "the service did not start"; cat "$work/service.log"; exit 1; }
melody_second "$source" "$work/sample.wav"
export VARNELLO_HOME=$work/home
on() { "$varnello" --service "127.0.0.1:$1" "${@:2}"; }

printf 'Pass-2026\n' | on "$port" account --password-stdin register h@example.com --name H >/dev/null 2>&1
check "registered and signed in" 0 "$?"
on "$port" recognize "$work/sample.wav" >/dev/null 2>&1
on "$port" bookmarks add 200001 >/dev/null 2>&1
on "$port" sync >/dev/null 2>&1; check "the first sync" 0 "$?"
history_before=$(on "$port" history 2>/dev/null)
bookmarks_before=$(on "$port" bookmarks 2>/dev/null | awk 'NR > 1 {print $1}')
[ -n "$history_before" ] || { echo "FAIL: no search to keep"; failures=$((failures + 1)); }

# mode: what the reason says
while read -r mode reason; do
  rm -f "$work/port"
  python3 "$source/tests/scripts/hostile_sync_server.py" "$mode" "$work/port" &
  hostile_pid=$!
  for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
  on "$(cat "$work/port")" sync >"$work/out" 2>"$work/err"
  check "$mode: the sync fails" 2 "$?"
  contains "$mode: the reason" "$reason" "$(cat "$work/err")"
  stop_job "$hostile_pid"; wait "$hostile_pid" 2>/dev/null; hostile_pid=
  check "$mode: every search kept" "$history_before" "$(on "$port" history 2>/dev/null)"
  check "$mode: every bookmark kept" "$bookmarks_before" "$(on "$port" bookmarks 2>/dev/null | awk 'NR > 1 {print $1}')"
done <<'CASES'
checksum The checksum did not match when getting status
huge the server sent 12000 changes for a batch of
endless the server announced 1000000000 changes
short the server sent 0 changes for a batch of 20
deep The server reported an error when getting sync data
revision The checksum did not match
error500 The server reported an error when getting sync status
CASES

# The sound service still takes everything back.
on "$port" sync >/dev/null 2>&1; check "a sound server syncs again" 0 "$?"
check "and every search is still there" "$history_before" "$(on "$port" history 2>/dev/null)"
[ "$failures" -eq 0 ] && echo "sync against hostile servers: all checks passed"
exit $((failures > 0))
