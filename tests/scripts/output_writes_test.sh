#!/usr/bin/env bash
# Every file a command writes is checked: a device that takes nothing (/dev/full) or a full disk
# fails the command, exit 2, with the reason, and a search whose answer the history could not keep
# stays pending. A file size limit stands in for the full disk: past it every write fails, as on a
# disk with no room left.
# output_writes_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_MUSIC DBUS_SESSION_BUS_ADDRESS QUILLO_CLIENT_ID QUILLO_CLIENT_KEY
work=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").work
mkdir -p "$work"
service_pid=
cleanup() {
  stop_job "$service_pid"; wait "$service_pid" 2>/dev/null
  rm -rf "$VARNELLO_HOME" "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/checks.sh"

service_start
melody_second "$source" "$work/melody.wav"
read -r QUILLO_CLIENT_ID QUILLO_CLIENT_KEY < <(python3 -c "import json,sys; c = json.load(open(sys.argv[1]))['clients'][0]; print(c['id'], c['key'])" \
  "$source/resources/service/quillo/clients.json")
export QUILLO_CLIENT_ID QUILLO_CLIENT_KEY
refused=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

v() { "$varnello" --service "127.0.0.1:$port" "$@"; }
# The command on a full disk: no file it writes grows past KIB KiB (the stores it opens are larger
# already, so what they hold stays readable).
full() { local kib=$1; shift; (trap '' XFSZ; ulimit -f "$kib"; "$@"); }

# A found search to play, and one kept pending (its server refused it) to send again.
v recognize "$work/melody.wav" >/dev/null 2>&1
"$varnello" --service "127.0.0.1:$refused" recognize "$work/melody.wav" >/dev/null 2>&1
pending=$(v pending 2>&1)
contains "a search is pending" "pending  Unsent Search" "$pending"

# NAME|WHAT IT SAYS|WHETHER IT MAY SAY A TRACK WAS FOUND (the search itself was kept)|COMMAND
# (the played preview's download fits in 100 KiB, its sound, some 350 KiB, does not)
while IFS='|' read -r name needle found command; do
  out=$(eval "$command" 2>&1 </dev/null); code=$?
  check "$name: exit code ($out)" 2 "$code"
  contains "$name: says why" "$needle" "$out"
  case "$found:$out" in no:*"track found"*) echo "FAIL: $name: told as found: [$out]"; failures=$((failures + 1)) ;; esac
done <<'CASES'
ask --speech-wav /dev/full|the spoken answer was not written|no|v ask "$work/melody.wav" --speech-wav /dev/full
recognize --png /dev/full|Cannot write /dev/full|yes|v recognize "$work/melody.wav" --png /dev/full
screen --png /dev/full|Cannot write /dev/full|no|v screen settings --png /dev/full
play --output-file on a full disk|the sound was not written to|no|full 100 v --output-file "$work/played.wav" play
recognize on a full disk|the answer could not be added to the history (is the disk full?): the search is lost|no|full 4 v recognize "$work/melody.wav"
resend on a full disk|the search stays pending (varnello resend sends it again)|no|full 4 v resend
CASES

check "the search resent on a full disk is still pending" "$pending" "$(v pending 2>&1)"
out=$(v resend 2>&1); code=$?
check "resend with room: exit code ($out)" 0 "$code"
contains "resend with room: found" "1 track found" "$out"
contains "resend with room: nothing pending" "No pending searches." "$(v pending 2>&1)"

[ "$failures" -eq 0 ] && echo "output writes: all checks passed"
exit $((failures > 0))
