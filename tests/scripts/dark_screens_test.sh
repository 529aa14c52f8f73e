#!/usr/bin/env bash
# Every screen of `varnello screen` and every page of the shipped page map, drawn against the
# local service: below the navigation bar no pure-white region (4-connected) covers more than 2%
# of the window; the application is dark, so a white page, card or dialog is a fault. A screen
# or page that needs parameters it was not given draws nothing and is left out.
# dark_screens_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"
music_library "$source" "$VARNELLO_HOME/Music"

png=$VARNELLO_HOME/shown.png
# Points below the status and navigation bars, at the PNG's 2 pixels per point.
top=$((64 * 2))
largest_white() { # largest_white PNG: pixels in its largest pure-white region below the bars
  local size width height
  size=$(png_size "$1"); width=${size%x*}; height=${size#*x}
  convert "$1" -alpha remove -crop "${width}x$((height - top))+0+$top" +repage -fill black +opaque '#FFFFFF' \
    -define connected-components:verbose=true -connected-components 4 null: 2>/dev/null |
    awk '/srgb\(255,255,255\)/ { if ($4 > max) max = $4 } END { print max + 0 }'
}
look() { # look WHAT: checks the PNG just drawn
  local size width height white limit
  size=$(png_size "$png"); width=${size%x*}; height=${size#*x}
  limit=$((width * height / 50))
  white=$(largest_white "$png")
  [ "$white" -le "$limit" ] || { echo "FAIL: $1: a white region of $white pixels (limit $limit)"; failures=$((failures + 1)); }
  looked=$((looked + 1))
}
looked=0

names=$("$varnello" screen | grep -v '^Developer demo screens' | sed 's/^ *//')
[ -n "$names" ] || { echo "FAIL: no screen names listed"; failures=$((failures + 1)); }
# The one screen not drawn in the dark theme: the sign-up welcome, a colour gradient whose
# white "I have an account" button is its look.
light="account-chooser"
for name in $names; do
  [ "$name" = "$light" ] && continue
  rm -f "$png"
  "$with_service" "$service" -- "$varnello" screen "$name" --png "$png" >/dev/null 2>&1 || continue
  look "screen $name"
done

# The parameters the screens that open these pages give them.
declare -A params=([chart_list_page]="chart_type=top" [track_page]="track_id=200001" [track]="track_id=200020"
  [artist_page]="artist_id=400011" [album_page]="album_id=300001" [text_search_results_page]="search_term=harbour"
  [playlist_detail_page]="music_source_id=library playlist_id=Evening")
pages=$(grep -o '<page name="[^"]*"' "$source/resources/page_map.xml" | sed 's/^<page name="//; s/"$//')
for page in $pages; do
  rm -f "$png"
  # shellcheck disable=SC2086 # the parameters are words
  "$with_service" "$service" -- "$varnello" page "$page" ${params[$page]:-} --png "$png" >/dev/null 2>&1 || [ -s "$png" ] || continue
  look "page $page"
done
[ "$looked" -gt 40 ] || { echo "FAIL: only $looked screens and pages drawn"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "dark screens: $looked screens and pages looked at, all checks passed"
exit $((failures > 0))
