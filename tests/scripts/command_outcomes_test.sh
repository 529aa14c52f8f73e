#!/usr/bin/env bash
# Every command against the local service ends by itself and says what happened: a refused or
# stalled search server, arguments checked before any work, screens and connects that cannot be
# ready, shares of unknown items and unlinked networks, what the in-process stand-ins did, account
# confirmations, destructive commands that ask first, and the feedback and social-network clients
# the plain service knows. One table of cases through one service, in order (later cases build on
# the account the earlier ones made).
# command_outcomes_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_MUSIC DBUS_SESSION_BUS_ADDRESS QUILLO_CLIENT_ID QUILLO_CLIENT_KEY
unset VARNELLO_SOCIAL_CONSUMER_KEY VARNELLO_SOCIAL_CONSUMER_SECRET VARNELLO_FEEDBACK_CLIENT_KEY
work=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").work
mkdir -p "$work"
service_pid= stall_pid=
cleanup() {
  for pid in $service_pid $stall_pid; do stop_job "$pid" && wait "$pid" 2>/dev/null; done
  rm -rf "$VARNELLO_HOME" "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/checks.sh"

"$service" --port 0 >"$work/service.log" 2>&1 &
service_pid=$!
port=$(service_port "$work/service.log") || { echo "FAIL: the service did not start"; cat "$work/service.log"; exit 1; }
# A loopback port nothing listens on, and a server that takes connections and never answers.
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 - "$work/stall.port" <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(8)
with open(sys.argv[1] + ".tmp", "w") as f:
    f.write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".tmp", sys.argv[1])
held = []
while True:
    held.append(s.accept()[0])
PY
stall_pid=$!
for _ in $(seq 200); do [ -s "$work/stall.port" ] && break; sleep 0.05; done
stalled=$(cat "$work/stall.port")
melody_second "$source" "$work/melody.wav"
key=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['clients'][0]['key'])" \
  "$source/resources/service/quillo/clients.json")
password="Outcome-$RANDOM$RANDOM" next="Outcome-next-$RANDOM$RANDOM"
email="outcome-$RANDOM@example.com"

# One case: the command's exit code and a text its output holds.
outcome() { # outcome NAME EXPECTED_EXIT NEEDLE COMMAND...
  local name=$1 expected=$2 needle=$3; shift 3
  local out code
  out=$("$@" 2>&1 </dev/null); code=$?
  check "$name: exit code" "$expected" "$code"
  contains "$name: says" "$needle" "$out"
  last=$out
}
v() { "$varnello" --service "127.0.0.1:$port" "$@"; }
# Without a controlling terminal: nothing can be asked.
detached() { setsid -w "$varnello" --service "127.0.0.1:$port" "$@"; }
# On a terminal, where progress shows.
on_terminal() { script -qefc "$(printf '%q ' "$@")" /dev/null; }

outcome "recognize, refused" 2 "Could not connect" \
  on_terminal "$varnello" --service "127.0.0.1:$refused" recognize "$work/melody.wav"
case "$last" in *retrying*) echo "FAIL: recognize, refused: tried again on a refusal: [$last]"; failures=$((failures + 1)) ;; esac
# Failing at once still keeps the whole recording to send again.
case "$("$varnello" pending 2>&1)" in
  *"Unsent Search  ["*) ;;
  *) echo "FAIL: recognize, refused: the pending search holds no whole recording: [$("$varnello" pending 2>&1)]"; failures=$((failures + 1)) ;;
esac
outcome "recognize, stalled" 2 "timed out" "$varnello" --service "127.0.0.1:$stalled" recognize "$work/melody.wav"
before=$("$varnello" history 2>/dev/null)
outcome "recognize --png into no folder" 2 "no folder /no/such/dir" v recognize "$work/melody.wav" --png /no/such/dir/x.png
check "recognize --png into no folder: nothing stored" "$before" "$("$varnello" history 2>/dev/null)"
# An older file that cannot be read or decoded fails; an empty one only has no items.
: >"$work/empty.dat"
echo "not an archive" >"$work/damaged.dat"
outcome "dump-model, empty file" 0 "Total items: 0" "$varnello" dump-model "$work/empty.dat"
outcome "dump-model, damaged file" 2 "not a format 2 package" "$varnello" dump-model "$work/damaged.dat"
outcome "dump-model, damaged format 1 file" 2 "does not decode" "$varnello" dump-model --format 1 "$work/damaged.dat"
outcome "streaming connect, signed out" 1 "not signed in: sign in and link first" v streaming connect spotify
outcome "map mine, no places" 1 "no search in the history has a place" v map mine
outcome "map-list, no cluster" 2 "cannot be shown: the user's map has no cluster" v screen map-list cluster=0
outcome "playlist-detail, no library" 2 "the device library has 0 playlists" v screen playlist-detail
outcome "mini-player-tutorial, first" 0 "" v screen mini-player-tutorial
outcome "mini-player-tutorial, again" 2 "shows once" v screen mini-player-tutorial
outcome "share, unknown track" 2 "the service knows no track 999999" v share track 999999 --target sms
outcome "share, composer" 0 "status: sent by the in-process message composer to the outbox folder" v share track 200001 --target sms
outcome "share, pasteboard" 0 "status: copied to the in-process pasteboard" v share track 200001 --target copylink
outcome "share, unlinked network" 1 "error: the social network is not linked" v share track 200001 --target twitter
outcome "feedback, the voice platform's client" 0 "sent" env QUILLO_CLIENT_ID=varnello-local QUILLO_CLIENT_KEY="$key" \
  "$varnello" --service "127.0.0.1:$port" feedback --email ann@example.com --subject Outcome --message "It ends."
outcome "register" 0 "Registered and signed in as $email." \
  sh -c 'printf "%s\n" "$1" | "$2" --service "127.0.0.1:$3" account register "$4" --name Outcome --password-stdin' \
  _ "$password" "$varnello" "$port" "$email"
outcome "forgot" 0 "A reset mail was sent to $email." v account forgot "$email"
outcome "password" 0 "Password changed." \
  sh -c 'printf "%s\n%s\n" "$1" "$2" | "$3" --service "127.0.0.1:$4" account password --password-stdin' \
  _ "$password" "$next" "$varnello" "$port"
outcome "streaming connect, no link" 1 "no streaming link (varnello link spotify connect first)" v streaming connect spotify
outcome "link twitter, plain service" 0 "twitter: linked as" v link twitter connect
outcome "share, linked network" 0 "status: posted to the social network's service" v share track 200001 --target twitter
outcome "link spotify" 0 "spotify: linked as" v link spotify connect
outcome "streaming connect, linked" 0 "active: spotify" v streaming connect spotify
outcome "account delete, nobody to ask" 1 "Confirm on a terminal or add --yes" detached account delete
outcome "account delete, not confirmed: still signed in" 0 "Signed in" v account status
outcome "history clear, nobody to ask" 1 "Confirm on a terminal or add --yes" detached history clear
outcome "account delete --yes" 0 "Account deleted." v account delete --yes

exit $((failures > 0))
