#!/usr/bin/env bash
# The subscription service through the program against the local service: an account offered a
# subscription connects through the system's subscription sheet (the program subscribes for the
# user), and a track added by its catalogue ID goes into the application's playlist in the music
# library: made on the first add, found again after the user renamed it; an ID that is no
# catalogue ID is refused and the playlist left as it was.
# subscription_flow_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_MUSIC VARNELLO_SUBSCRIPTION DBUS_SESSION_BUS_ADDRESS
work=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").work
mkdir -p "$work"
service_pid=
cleanup() {
  stop_job "$service_pid" && wait "$service_pid" 2>/dev/null
  rm -rf "$VARNELLO_HOME" "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/checks.sh"

"$service" --port 0 >"$work/service.log" 2>&1 &
service_pid=$!
port=$(service_port "$work/service.log") || { echo "FAIL: the service did not start"; cat "$work/service.log"; exit 1; }
v() { "$varnello" --service "127.0.0.1:$port" "$@"; }
music=$VARNELLO_HOME/Music

out=$(v streaming add 1440857781 2>&1); code=$?
check "add, nothing connected: exit code" 1 "$code"
contains "add, nothing connected: says so" "no service is connected" "$out"

printf 'listen-closely\n' | v account login alice@example.com --password-stdin >/dev/null 2>&1
check "sign-in of a fixture user" 0 "$?"
out=$(VARNELLO_SUBSCRIPTION=eligible v streaming connect applemusic 2>&1); code=$?
check "connect through the sheet: exit code" 0 "$code"
contains "connect through the sheet: the sheet was answered" \
  "The subscription sheet offered a subscription; the program subscribed for you." "$out"
contains "connect through the sheet: connected" "active: applemusic" "$out"

out=$(v streaming add 1440857781 2>&1); code=$?
check "first add: exit code" 0 "$code"
contains "first add: the playlist named" "playlist: My Varnello Songs (1 song from the catalogue)" "$out"
playlist=$music/My\ Varnello\ Songs.m3u8
check "first add: the playlist file" "#EXTM3U
#X-PLAYLIST-UUID:4db6ebe0-e9b2-11e6-bf0e-fe55135034f3
#X-PLAYLIST-AUTHOR:Varnello
#X-PLAYLIST-DESCRIPTION:Songs you found with Varnello.
catalogue:1440857781" "$(cat "$playlist" 2>&1)"

# Renamed by the user, the playlist is found again by its UUID; no second one is made.
mv "$playlist" "$music/Kept.m3u8"
out=$(v streaming add 200001 2>&1); code=$?
check "add after a rename: exit code" 0 "$code"
contains "add after a rename: the renamed playlist" "playlist: Kept (2 songs from the catalogue)" "$out"
check "add after a rename: one playlist" "Kept.m3u8" "$(ls "$music")"

before=$(cat "$music/Kept.m3u8")
out=$(v streaming add '1
../../escape' 2>&1); code=$?
check "an ID that is no catalogue ID: exit code" 1 "$code"
contains "an ID that is no catalogue ID: says so" "failed" "$out"
check "an ID that is no catalogue ID: the playlist as it was" "$before" "$(cat "$music/Kept.m3u8")"
check "an ID that is no catalogue ID: nothing else written" "Kept.m3u8" "$(ls -A "$music")"

[ "$failures" -eq 0 ] && echo "subscription flow: all checks passed"
exit $((failures > 0))
