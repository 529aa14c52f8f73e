#!/usr/bin/env bash
# sdk-query schema: an analytics event goes through its class, and the tool prints what reaches
# the sink; an unknown event or parameter name fails with exit 2.
# sdk_query_schema_test.sh SDK_QUERY
set -uo pipefail
query=$1
failures=0
check() { # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}

out=$("$query" schema startSession apiVersion=7 brand=x=y); code=$?
check "startSession: exit code" 0 "$code"
check "startSession: event, then every parameter in order, the fixed one first" \
  "startSession Quillo|action=startSession|apiVersion=7|devmode=|imsi=|network=|maps=|appBuild=|deviceType=|product=|brand=x=y|deviceMotionLong=|deviceMotionShort=" \
  "$(echo "$out" | paste -sd'|')"

out=$("$query" schema iOS_EmailCapture customer_id=5); code=$?
check "e-mail capture: exit code" 0 "$code"
check "e-mail capture: its event name and fixed type" "iOS_EmailCapture Quillo|identifiers=|customer_id=5|type=string" \
  "$(echo "$out" | paste -sd'|')"

for args in "noSuchEvent" "endSession action=endSession" "hintText text" "trackCard cardName=x"; do
  out=$("$query" schema $args 2>/dev/null); code=$?
  check "$args: exit code" 2 "$code"
  check "$args: nothing reaches the sink" "" "$out"
done

[ "$failures" -eq 0 ] && echo "sdk-query schema: all checks passed"
exit $((failures > 0))
