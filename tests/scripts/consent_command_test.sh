#!/usr/bin/env bash
# The privacy-consent question answered from the program against the local service: nobody signed
# in has nothing to answer; accepting records the consent on the server; declining signs out.
# consent_command_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
log=$VARNELLO_HOME/service.log
"$service" --port 0 >"$log" 2>&1 &
service_pid=$!
trap 'stop_job "$service_pid"; wait "$service_pid" 2>/dev/null; rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"
port=$(service_port "$log") || { echo "FAIL: the service did not start"; exit 1; }
app() { "$varnello" --service "127.0.0.1:$port" "$@"; }

app account consent accept >/dev/null 2>&1; code=$?
check "signed out: exit code" 1 "$code"
echo listen-closely | app account login alice@example.com --password-stdin >/dev/null 2>&1
out=$(app account consent accept 2>&1); code=$?
check "accept: exit code" 0 "$code"
check "accept: printed" "Privacy consent: accepted" "$out"
out=$(app account consent decline 2>&1); code=$?
check "decline: exit code" 0 "$code"
check "decline: signed out" $'Privacy consent: declined\nSigned out.' "$out"
check "decline: still signed out" "Signed out." "$(app account status 2>&1)"
app account consent maybe >/dev/null 2>&1; code=$?
check "another answer: usage error" 2 "$code"

[ "$failures" -eq 0 ] && echo "consent command: all checks passed"
exit $((failures > 0))
