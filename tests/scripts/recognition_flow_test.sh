#!/usr/bin/env bash
# The built programs end to end: a recognition against the local service prints the fixture's
# track and lands in the history; without a service the search fails with exit 2 and is kept
# as pending; `varnello resend` against a running service moves it to the history; an answer
# carrying an error message prints the message and no track; a list answer ends on the results
# screen, a station answer on the station's screen and a song heard on a station on its track
# page under the station's banner, each drawn with --png.
# recognition_flow_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
# The bundled tune cut to its first second.
sample=$VARNELLO_HOME/sample.wav
python3 - "$source/resources/samples/melody.wav" "$sample" <<'PY'
import sys, wave
with wave.open(sys.argv[1]) as src, wave.open(sys.argv[2], "wb") as out:
    out.setparams(src.getparams())
    out.writeframes(src.readframes(src.getframerate()))
PY
source "$source/tests/scripts/checks.sh"

out=$("$with_service" "$service" -- "$varnello" recognize "$sample" 2>/dev/null); code=$?
check "found: exit code" 0 "$code"
check "found: the fixture's track" "Harbour Lights - The Lanterns - Night Ferry" "$out"

out=$("$with_service" "$service" -- "$varnello" recognize --json "$sample" 2>/dev/null); code=$?
check "json: exit code" 0 "$code"
contains "json: tracks" '"tracks":[{"album":"Night Ferry","artist":"The Lanterns","id":"200001","title":"Harbour Lights"}]' "$out"
contains "json: search ID" '"searchId":"6f1c2a90-0001"' "$out"

out=$("$varnello" history 2>/dev/null)
check "history after two searches" 2 "$(grep -c 'found    Harbour Lights - The Lanterns' <<<"$out")"

# A port nobody listens on. Not one a stopped service left free: a test running beside this one
# may start its service there meanwhile. Services here take ephemeral ports, never port 1.
"$varnello" --service 127.0.0.1:1 recognize "$sample" >/dev/null 2>&1; code=$?
check "no service: exit code" 2 "$code"
out=$("$varnello" pending 2>/dev/null)
check "no service: kept as pending" 1 "$(grep -c 'pending  Unsent Search' <<<"$out")"

out=$("$with_service" "$service" -- "$varnello" resend 2>/dev/null); code=$?
check "resend: exit code" 0 "$code"
check "resend: the answer's track" "Harbour Lights - The Lanterns - Night Ferry" "$out"
check "resend: nothing pending" "" "$("$varnello" pending 2>/dev/null)"
check "resend: in the history" 3 "$("$varnello" history 2>/dev/null | grep -c 'found')"

out=$("$with_service" "$service" --answer server-message -- "$varnello" recognize "$sample" 2>/dev/null); code=$?
check "server message: exit code" 1 "$code"
check "server message: the message, no track" "Search unavailable: We could not finish your search. Please try again." "$out"

out=$("$with_service" "$service" --answer no-result -- "$varnello" recognize "$sample" 2>/dev/null); code=$?
check "no result: exit code" 1 "$code"
check "no result: nothing printed" "" "$out"

# A list answer ends on the search results screen with the server's messages around the list;
# a station answer on the station's screen with its playlist. The printed result stays as it is.
png=$VARNELLO_HOME/results.png
out=$("$with_service" "$service" --answer results-with-messages -- "$varnello" recognize "$sample" --png "$png" 2>/dev/null)
code=$?
check "results screen: exit code" 0 "$code"
check "results screen: the tracks printed" "Paper Moon Waltz - Ada Merrow - Small Hours
Paper Moon Waltz (Live) - Ada Merrow - Live at the Quay" "$out"
check "results screen: drawn" 750x1334 "$(png_size "$png")"
png=$VARNELLO_HOME/station.png
err=$("$with_service" "$service" --answer station -- "$varnello" recognize "$sample" --png "$png" 2>&1 >/dev/null)
check "station screen: drawn" 750x1334 "$(png_size "$png")"
case "$err" in *"did not finish loading"*) echo "FAIL: station screen: drawn before it loaded: $err"; failures=$((failures + 1)) ;; esac
# A song heard on a station: its track page with the station's own banner, drawn once it came.
png=$VARNELLO_HOME/station-track.png
err=$("$with_service" "$service" --answer station-track -- "$varnello" recognize "$sample" --png "$png" 2>&1 >/dev/null)
check "station's song: drawn" 750x1334 "$(png_size "$png")"
case "$err" in *"did not finish loading"*) echo "FAIL: station's song: drawn before it loaded: $err"; failures=$((failures + 1)) ;; esac

for bad in nonsense 127.0.0.1 127.0.0.1:0 127.0.0.1:65536 "a b:80"; do
  "$varnello" --service "$bad" history >/dev/null 2>&1; code=$?
  check "--service $bad: usage error" 2 "$code"
done

# Usage errors: exit 2, the error on one line, then the usage line.
for args in "recognize /nonexistent.wav" "--service nonsense recognize $sample" "recognize" "recognize $sample --bogus"; do
  err=$("$varnello" $args 2>&1 >/dev/null); code=$?
  check "$args: exit code" 2 "$code"
  check "$args: two lines" 2 "$(wc -l <<<"$err")"
  contains "$args: usage line" "usage: varnello" "$err"
done

[ "$failures" -eq 0 ] && echo "recognition flow: all checks passed"
exit $((failures > 0))
