#!/usr/bin/env bash
# Each recognition answer of the local service opens a screen that names what the answer names:
# `recognize --text` prints the view tree of that screen once it is ready. No text on it is a
# string key.
# recognition_screens_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"
sample=$VARNELLO_HOME/sample.wav
melody_second "$source" "$sample"

# answer | the screen's class | texts the screen shows, "|" between them
cases=(
  "one-track|VQUTrackPageViewController|Harbour Lights|The Lanterns|Night Ferry"
  "several-tracks|SearchResultsViewController|Paper Moon Waltz (Live)|Ada Merrow|Quartet Ostra"
  "one-album|VQUAlbumPageViewController|Quiet Harbour|The Lanterns"
  "one-artist|VQUArtistPageViewController|The Lanterns"
  "lyrics|VQUTrackPageViewController|Golden Hour|The Lanterns|Night Ferry"
  "no-result|SearchResultsViewController|Results|No results found"
  "server-message|SearchResultsViewController|Search unavailable"
  "results-with-messages|SearchResultsViewController|Was it one of these?|Paper Moon Waltz (Live)|Not the one?"
  "station|StationInfoController|Harbour FM|Songs from the quay, all day"
  "station-track|VQUTrackPageViewController|Harbour Lights|The Lanterns|Night Ferry"
)
# Texts that belong to other items of the catalogue: a screen never shows them for these answers.
declare -A foreign=(
  [lyrics]="text='Harbour Lights'"
  [one-track]="text='The Lanterns & Mira Vale'"
  [station-track]="text='The Lanterns & Mira Vale'"
)
keys=$(grep -o '^"[^"]*"' "$source/resources/LocalizedStringKeys.txt" | tr -d '"')

for entry in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$entry"
  answer=${fields[0]} screen=${fields[1]}
  out=$("$with_service" "$service" --answer "$answer" -- "$varnello" recognize "$sample" --text 2>&1)
  contains "$answer: the screen" "<$screen>" "$out"
  for text in "${fields[@]:2}"; do contains "$answer: shows" "text='$text" "$out"; done
  if [ -n "${foreign[$answer]:-}" ]; then
    case "$out" in *"${foreign[$answer]}"*) echo "FAIL: $answer: shows another item's ${foreign[$answer]}"; failures=$((failures + 1)) ;; esac
  fi
  # No text is a string key.
  shown=$(grep -o "text='[^']*'" <<<"$out" | sed "s/^text='//; s/'$//" | sort -u)
  raw=$(grep -Fxf <(printf '%s\n' "$keys") <<<"$shown"; grep 'StringKey$' <<<"$shown")
  check "$answer: no string keys shown" "" "$raw"
done

# The station answer prints the station, and its JSON carries it.
out=$("$with_service" "$service" --answer station -- "$varnello" recognize "$sample" 2>/dev/null); code=$?
check "station: exit code" 0 "$code"
check "station: printed" "station: Harbour FM - Songs from the quay, all day" "$out"
out=$("$with_service" "$service" --answer station -- "$varnello" recognize --json "$sample" 2>/dev/null)
contains "station: JSON" '"station":{"description":"Songs from the quay, all day","id":"radio-harbour","name":"Harbour FM"}' "$out"

[ "$failures" -eq 0 ] && echo "recognition screens: all checks passed"
exit $((failures > 0))
