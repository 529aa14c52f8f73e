#!/usr/bin/env bash
# `varnello ask` end to end through scripts/ask: the three lines and the spoken answer in the
# WAV, over chunked HTTP and over a WebSocket; trailing silence ended by the service's mark;
# a status error (exit 1); a key the service does not know (exit 2 with the service's text); the
# facade's XML answer with --xml and --screen; a typed query and a music query print theirs.
# ask_flow_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
ask=$source/scripts/ask
export VARNELLO_BUILD=$build
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
failures=0
check() { # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAIL: $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}
contains() { # contains DESCRIPTION NEEDLE HAYSTACK
  case "$3" in *"$2"*) ;; *) echo "FAIL: $1: [$2] not in [$3]"; failures=$((failures + 1)) ;; esac
}
expected=$'transcript: what is the weather in lisbon\nwritten: Sunny, 21 degrees\nspoken: It is sunny in Lisbon.'

for transport in http ws; do
  flag=; [ "$transport" = ws ] && flag=--ws
  wav=$VARNELLO_HOME/answer-$transport.wav
  out=$("$ask" $flag --speech-wav "$wav" 2>/dev/null); code=$?
  check "$transport: exit code" 0 "$code"
  check "$transport: the three lines" "$expected" "$out"
  frames=$(python3 -c "import sys, wave; print(wave.open(sys.argv[1]).getnframes())" "$wav" 2>/dev/null || echo 0)
  [ "$frames" -gt 8000 ] || { echo "FAIL: $transport: no spoken answer in the WAV ($frames frames)"; failures=$((failures + 1)); }
done

# The sample with 2 s of quiet after it: the service marks the audio safe to stop.
padded=$VARNELLO_HOME/padded.wav
python3 - "$source/tests/fixtures/audio/speech.wav" "$padded" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getnframes()))
    out.writeframes(b"\0" * (2 * src.getframerate() * src.getsampwidth()))
PY
out=$("$ask" "$padded" --json --speech-wav "$VARNELLO_HOME/padded-answer.wav" 2>/dev/null); code=$?
check "trailing silence: exit code" 0 "$code"
contains "trailing silence: ended by the service's mark" '"searchSubmitMethod":"autoTimeout"' "$out"
contains "trailing silence: the written answer" '"written":"Sunny, 21 degrees"' "$out"

err=$(ASK_SERVICE_OPTIONS="--voice-answer error" "$ask" --speech-wav "$VARNELLO_HOME/e.wav" 2>&1 >/dev/null); code=$?
check "status error: exit code" 1 "$code"
contains "status error: the server's message" "Service unavailable" "$err"

err=$(QUILLO_CLIENT_KEY=d3Jvbmcta2V5LXdyb25nLWtleQ== "$ask" --speech-wav "$VARNELLO_HOME/k.wav" 2>&1 >/dev/null); code=$?
check "wrong key: exit code" 2 "$code"
contains "wrong key: the service's text" "Client authentication failed" "$err"
case "$err" in *d3Jvbmcta2V5*) echo "FAIL: wrong key: the key was printed"; failures=$((failures + 1)) ;; esac

# Through the application's facade (--xml, --screen) the query carries the application's context,
# and the local service answers it as the application asks: the JSON answer, then the XML page
# document whose commands show the written answer.
screens=$VARNELLO_HOME/screens
for mode in --xml --screen; do
  extra=(); [ "$mode" = --screen ] && extra=("$screens")
  out=$("$ask" --ws "$mode" "${extra[@]}" --speech-wav "$VARNELLO_HOME/facade.wav" 2>/dev/null); code=$?
  check "facade $mode: exit code" 0 "$code"
  contains "facade $mode: the XML answer" '<arg name="text_now" value="Sunny, 21 degrees"/>' "$out"
done
ls "$screens" 2>/dev/null | grep -q -- '-answer\.png$' || { echo "FAIL: facade --screen: no answer frame"; failures=$((failures + 1)); }

out=$("$ask" --text "a /é" 2>/dev/null); code=$?
check "text: exit code" 0 "$code"
check "text: the answer and the page it names" $'transcript: a /é\nwritten: Playing Harbour Lights\nspoken: Here is Harbour Lights by The Lanterns.\npage: track track_id=T900' "$out"
# Text from the service (here the query it echoes) cannot steer the terminal.
out=$("$ask" --text $'clear\e[2J\e[Hnow' 2>/dev/null); code=$?
check "text with control characters: exit code" 0 "$code"
contains "text with control characters: escaped" 'transcript: clear\x1b[2J\x1b[Hnow' "$out"
case "$out" in *$'\e'*) echo "FAIL: text with control characters: an escape reached the terminal"; failures=$((failures + 1)) ;; esac
out=$(ASK_SERVICE_OPTIONS="--voice-gzip" "$ask" --music "$source/tests/fixtures/audio/speech.wav" 2>/dev/null); code=$?
check "music: exit code" 0 "$code"
check "music: title and artist" "Harbour Lights - The Lanterns" "$out"

[ "$failures" -eq 0 ] && echo "ask flow: all checks passed"
exit "$failures"
