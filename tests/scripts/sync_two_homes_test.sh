#!/usr/bin/env bash
# Two homes of one user syncing through one local service: a search recognised on the first
# shows in the second's history, a bookmark added on the second reaches the first, and a
# sign-out while the service is out of reach keeps everything.
# sync_two_homes_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
work=$(mktemp -d)
log=$work/service.log
"$service" --port 0 >"$log" 2>&1 &
service_pid=$!
trap 'stop_job "$service_pid"; wait "$service_pid" 2>/dev/null; rm -rf "$work"' EXIT
source "$source/tests/scripts/checks.sh"
port=$(service_port "$log") || { echo "the service did not start"; cat "$log"; exit 1; }
sample=$work/sample.wav
python3 - "$source/resources/samples/melody.wav" "$sample" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getframerate()))
PY
on() { # on HOME_NAME ARGS...: varnello in that home against the service
  local home=$work/$1; shift
  mkdir -p "$home"
  VARNELLO_HOME=$home "$varnello" --service "127.0.0.1:$port" "$@"
}
login() { printf 'listen-closely\n' | on "$1" account login alice@example.com --password-stdin >/dev/null 2>&1; }

on A recognize "$sample" >/dev/null 2>&1
login A; check "A signs in" 0 "$?"
on A sync >/dev/null 2>&1; check "A syncs" 0 "$?"
searchA=$(on A history 2>/dev/null | sed -n 's/.*\[\(.*\)\]$/\1/p')
check "A has one search" 1 "$(grep -c . <<<"$searchA")"

login B; check "B signs in" 0 "$?"
on B sync >/dev/null 2>&1; check "B syncs" 0 "$?"
contains "B lists A's search" "[$searchA]" "$(on B history 2>/dev/null)"

on B bookmarks add 200001 >/dev/null 2>&1; check "B bookmarks" 0 "$?"
on B sync >/dev/null 2>&1
on A sync >/dev/null 2>&1
contains "A has B's bookmark" "200001" "$(on A bookmarks 2>/dev/null)"

# With the service out of reach, B bookmarks the track afresh (a new record) and signs out: the
# sign-out cannot make sure the server holds anything, so everything stays on the device.
stop_job "$service_pid"; wait "$service_pid" 2>/dev/null
on B bookmarks remove 200001 >/dev/null 2>&1
on B bookmarks add 200001 >/dev/null 2>&1
on B account logout >/dev/null 2>&1
check "B is signed out" "Signed out." "$(on B account status 2>/dev/null)"
contains "B keeps the synced search" "[$searchA]" "$(on B history 2>/dev/null)"
check "B keeps only the unsynced bookmark" "200001 local" "$(on B bookmarks 2>/dev/null | awk 'NR > 1 {print $1, $3}')"
[ "$failures" -eq 0 ] && echo "sync between two homes: all checks passed"
exit $((failures > 0))
