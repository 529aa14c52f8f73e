#!/usr/bin/env bash
# The SDK's queries end to end: sdk-query against the local service over a WebSocket and over
# chunked HTTP, with JSON and XML answers, a text query, and a client whose key the service
# does not know (exit 2 with the streamer's server error, code 4).
# voice_flow_test.sh SDK_QUERY VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
query=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export QUILLO_CLIENT_ID=varnello-local
export QUILLO_CLIENT_KEY=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['clients'][0]['key'])" \
  "$source/resources/service/quillo/clients.json")
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
# The first second of the speech sample: queries stream in real time.
sample=$VARNELLO_HOME/speech.wav
python3 - "$source/tests/fixtures/audio/speech.wav" "$sample" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getframerate()))
PY
failures=0
check() { # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}
contains() { # contains DESCRIPTION NEEDLE HAYSTACK
  case "$3" in *"$2"*) ;; *) echo "FAIL: $1: [$2] not in [$3]"; failures=$((failures + 1)) ;; esac
}

for transport in ws http; do
  flag=; [ "$transport" = http ] && flag=--http
  out=$("$with_service" "$service" -- "$query" voice "$sample" $flag 2>/dev/null); code=$?
  check "$transport json: exit code" 0 "$code"
  contains "$transport json: a partial transcript first" '"Format":"QuilloVoiceQueryPartialTranscript"' "$(echo "$out" | head -1)"
  contains "$transport json: the answer last" '"WrittenResponse":"Sunny, 21 degrees"' "$(echo "$out" | tail -1)"

  out=$("$with_service" "$service" --voice-answer xml -- "$query" voice "$sample" $flag 2>/dev/null); code=$?
  check "$transport xml: exit code" 0 "$code"
  contains "$transport xml: the answer last" '<WrittenResponse>Sunny, 21 degrees</WrittenResponse>' "$(echo "$out" | tail -1)"
done

out=$("$with_service" "$service" --voice-answer xml -- "$query" voice "$sample" --xml-tree 2>/dev/null); code=$?
check "xml tree: exit code" 0 "$code"
contains "xml tree: the answer as elements" '"__name":"SpokenResponse","__text":"It is sunny and twenty one degrees."' "$(echo "$out" | tail -1)"
contains "xml tree: its root" '"__name":"QuilloServer"}' "$(echo "$out" | tail -1)"

out=$("$with_service" "$service" -- "$query" text "weather today" 2>/dev/null); code=$?
check "text: exit code" 0 "$code"
contains "text: the JSON answer" '"WrittenResponse":"Here is what I found."' "$(echo "$out" | head -1)"
contains "text: the XML answer" '<WrittenResponse>Here is what I found.</WrittenResponse>' "$(echo "$out" | tail -1)"

err=$("$with_service" "$service" -- "$query" --client-key d3Jvbmcta2V5LXdyb25nLWtleQ== voice "$sample" 2>&1 >/dev/null); code=$?
check "wrong key: exit code" 2 "$code"
contains "wrong key: server error" 'VQWebSocketFileStreamerErrorDomain 4' "$err"

[ "$failures" -eq 0 ] && echo "voice flow: all checks passed"
exit $((failures > 0))
