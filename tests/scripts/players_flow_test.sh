#!/usr/bin/env bash
# The players that play through the program against the local service: a video of the video
# site plays its sound into a file (exit 0 only then; an unknown one plays nothing), and once the
# subscription service is connected a recognised song plays its catalogue audio through the
# system music player.
# players_flow_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_MUSIC DBUS_SESSION_BUS_ADDRESS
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
seconds() { python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(round(w.getnframes() / w.getframerate()))' "$1" 2>/dev/null; }

out=$(v --output-file "$work/video.wav" play --video hl-lanterns-01 2>&1); code=$?
check "video: exit code" 0 "$code"
contains "video: named with its service" "Video hl-lanterns-01 (youTube)" "$out"
check "video: its eight seconds of sound" 8 "$(seconds "$work/video.wav")"
check "video: nothing half-written left" "" "$(cd "$work" && ls | grep '\.part' )"
out=$(v --output-file "$work/none.wav" play --video not-a-video 2>&1); code=$?
check "unknown video: exit code" 1 "$code"
contains "unknown video: says so" "nothing could play" "$out"
check "unknown video: no file" "absent" "$([ -e "$work/none.wav" ] && echo present || echo absent)"

# Signed out, the connection would ask for the sign-in screens, which a command cannot fill in.
out=$(v streaming connect applemusic 2>&1); code=$?
check "catalogue: connect signed out: exit code" 1 "$code"
contains "catalogue: connect signed out: says so" "not signed in" "$out"
printf 'listen-closely\n' | v account login alice@example.com --password-stdin >/dev/null 2>&1
check "catalogue: sign-in of a fixture user" 0 "$?"
out=$(v streaming connect applemusic 2>&1); code=$?
check "catalogue: connect exit code" 0 "$code"
contains "catalogue: the subscription service is the active one" "active: applemusic" "$out"
v recognize "$source/resources/samples/melody.wav" >/dev/null 2>&1
check "catalogue: the sample recognised" 0 "$?"
out=$(v --output-file "$work/song.wav" play 2>&1); code=$?
check "catalogue: play exit code" 0 "$code"
contains "catalogue: the song through the system music player" "Harbour Lights - The Lanterns (applemusic)" "$out"
check "catalogue: its two seconds of audio" 2 "$(seconds "$work/song.wav")"

[ "$failures" -eq 0 ] && echo "players flow: all checks passed"
exit $((failures > 0))
