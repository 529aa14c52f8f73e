#!/usr/bin/env bash
# `varnello page NAME --png` end to end against the local service: the home page and the list
# cards page are drawn at twice the phone's points with a line per card; an unknown page exits 1;
# without a service the page is still drawn and the command exits 2.
# page_png_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"

png=$VARNELLO_HOME/home.png
out=$("$with_service" "$service" -- "$varnello" page home --png "$png" 2>&1); code=$?
check "home: exit code" 0 "$code"
check "home: PNG size" 750x1334 "$(png_size "$png")"
contains "home: the fetched page is applied" "2 page XMLs applied" "$out"
contains "home: a line per card" 'top_track_list_card "top_tracks"' "$out"

png=$VARNELLO_HOME/lists.png
out=$("$with_service" "$service" -- "$varnello" page list_cards_page --png "$png" 2>&1); code=$?
check "lists: exit code" 0 "$code"
check "lists: PNG size" 750x1334 "$(png_size "$png")"
contains "lists: albums, 10 items, a more-items row and the title" 'album_list_card "albums": shown, 12 rows, on screen' "$out"
contains "lists: 5 of 12 tracks, the footer and the title" 'custom_tracks_card "custom_tracks": shown, 7 rows' "$out"
contains "lists: the mini masthead, 2 items and the title" 'custom_items_card "custom_items": shown, 4 rows' "$out"

"$with_service" "$service" -- "$varnello" page nosuch --png "$VARNELLO_HOME/nosuch.png" >/dev/null 2>&1; code=$?
check "unknown page: exit code" 1 "$code"

rm -f "$png"
out=$("$varnello" --service 127.0.0.1:1 page home --png "$png" --timeout 10 2>&1); code=$?
check "no service: exit code" 2 "$code"
check "no service: still drawn" 750x1334 "$(png_size "$png")"
contains "no service: the template's cards" 'text_card "welcome"' "$out"

[ "$failures" -eq 0 ] && echo "page --png: all checks passed"
exit $((failures > 0))
