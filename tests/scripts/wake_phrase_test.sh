#!/usr/bin/env bash
# The wake phrase in a window: with a recording of "OK Quillo" and a question as its microphone,
# the application, untouched, shows the listening screen of a spoken query, sends the question to
# the local service, shows what it heard and then the answer. Skipped without Xvfb.
# wake_phrase_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display

"$service" --port 0 >"$VARNELLO_HOME/service.log" 2>&1 &
service_pid=$!
trap 'stop_job "$service_pid"; window_cleanup; rm -rf "$VARNELLO_HOME"' EXIT
port=$(service_port "$VARNELLO_HOME/service.log") || { echo "FAIL: the service did not start"; exit 1; }

# A sanitized program runs several times slower: its waits stretch by as much.
within=20
[ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && within=60

# The local service knows its own test client only.
export QUILLO_CLIENT_ID=varnello-local
QUILLO_CLIENT_KEY=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['clients'][0]['key'])" \
  "$source/resources/service/quillo/clients.json")
export QUILLO_CLIENT_KEY

window_start "$varnello" --service "127.0.0.1:$port" --input-file "$source/tests/fixtures/audio/wake-question.flac" \
  --trace-screens
check "window: opened" 0 $?
window_wait_for 'screen presented: QuilloListeningViewController' "$within" ||
  { echo "FAIL: the wake phrase showed no listening screen within $within s; the program said:"; cat "$window_log"
    failures=$((failures + 1)); }
# However late the query starts (a sanitized build is slow to get there), it hears the question
# asked after the phrase.
window_wait_for 'voice query heard: "what is the weather in lisbon"' "$within" ||
  { echo "FAIL: the question got no answer within $within s; the program said:"; cat "$window_log"
    failures=$((failures + 1)); }
# The answer's page runs its commands: the written answer shows over the screen.
window_wait_for 'screen presented: VQUWrittenResponseViewController "Sunny, 21 degrees"' "$within" ||
  { echo "FAIL: the answer was not shown within $within s; the program said:"; cat "$window_log"
    failures=$((failures + 1)); }

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "wake phrase: all checks passed"
exit $((failures > 0))
