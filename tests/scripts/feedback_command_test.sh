#!/usr/bin/env bash
# `varnello feedback` end to end against the local service: a signed form is sent (exit 0), a refused
# or unsigned one is not (exit 1), an empty answer is no reply (exit 2); the settings screens draw.
# feedback_command_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$(dirname "$0")/checks.sh"
# The service and the application share one test client; its key travels in the environment only.
export VARNELLO_FEEDBACK_CLIENT_KEY=ZmVlZGJhY2stdGVzdC1rZXk=
send() { # send SERVICE_ANSWER [VARNELLO FEEDBACK ARGS...]
  local answer=$1; shift
  "$source/scripts/with-service" "$service" --feedback-client-id feedback-test --feedback-answer "$answer" -- \
    "$varnello" feedback --email "ann@example.com" --subject "Bug report" --message "It stops." "$@"
}
export QUILLO_CLIENT_ID=feedback-test QUILLO_CLIENT_KEY=$VARNELLO_FEEDBACK_CLIENT_KEY

out=$(send true ref=promo 2>/dev/null); code=$?
check "sent: exit code" 0 "$code"
contains "sent: outcome" "sent" "$out"

out=$(send false --no-logs 2>/dev/null); code=$?
check "refused: exit code" 1 "$code"

out=$(send empty 2>/dev/null); code=$?
check "empty answer: exit code" 2 "$code"

out=$(QUILLO_CLIENT_KEY=d3Jvbmcta2V5 send true 2>/dev/null); code=$?
check "wrong key: exit code" 1 "$code"
contains "wrong key: refused by the service" "status 401" "$out"

out=$("$source/scripts/with-service" "$service" -- "$varnello" feedback --email "ann@" --subject "Bug report" --message "x" \
  2>/dev/null); code=$?
check "invalid address: exit code" 1 "$code"
contains "invalid address: not sent" "not complete" "$out"

for screen in settings feedback permissions; do
  png=$VARNELLO_HOME/$screen.png
  "$varnello" screen "$screen" --png "$png" >/dev/null 2>&1; code=$?
  check "$screen: exit code" 0 "$code"
  check "$screen: PNG size" 750x1334 "$(png_size "$png")"
done

exit $((failures > 0))
