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
contains "home: the welcome text card" 'text_card "welcome": shown, 1 rows, on screen' "$out"

png=$VARNELLO_HOME/lists.png
out=$("$with_service" "$service" -- "$varnello" page list_cards_page --png "$png" 2>&1); code=$?
check "lists: exit code" 0 "$code"
check "lists: PNG size" 750x1334 "$(png_size "$png")"
contains "lists: albums, 10 items, a more-items row and the title" 'album_list_card "albums": shown, 12 rows, on screen' "$out"
contains "lists: 5 of 12 tracks, the footer and the title" 'custom_tracks_card "custom_tracks": shown, 7 rows' "$out"
contains "lists: the mini masthead, 2 items and the title" 'custom_items_card "custom_items": shown, 4 rows' "$out"
contains "lists: the video card's title and strip" 'videos "video_card": shown, 2 rows' "$out"

out=$("$with_service" "$service" -- "$varnello" page account_page --png "$png" 2>&1); code=$?
check "account: exit code" 0 "$code"
contains "account: the account card's one row" 'vq_account_card "account": shown, 1 rows, on screen' "$out"
signed_out=$(md5sum <"$png")
printf 'listen-closely\n' | "$with_service" "$service" -- "$varnello" account login alice@example.com --password-stdin >/dev/null 2>&1
check "account: sign-in of a fixture user" 0 "$?"
"$with_service" "$service" -- "$varnello" page account_page --png "$png" >/dev/null 2>&1
check "account: drawn signed in" 0 "$?"
if [ "$(md5sum <"$png")" = "$signed_out" ]; then
  echo "FAIL account: the card of a signed-in user looks as when signed out"; failures=$((failures + 1))
fi
png=$VARNELLO_HOME/texts.png
out=$("$with_service" "$service" -- "$varnello" page text_cards_page --png "$png" 2>&1); code=$?
check "texts: exit code" 0 "$code"
check "texts: PNG size" 750x1334 "$(png_size "$png")"
contains "texts: the biography quote" 'artist_bio "biography": shown, 1 rows, on screen' "$out"
contains "texts: the review quote" 'album_review "review": shown, 1 rows, on screen' "$out"

out=$("$with_service" "$service" -- "$varnello" page artist_cards_page --png "$png" 2>&1); code=$?
check "artist: exit code" 0 "$code"
contains "artist: the text card's one row" 'text_card "tour_text": shown, 1 rows, on screen' "$out"
contains "artist: five of six top songs and the title" 'artist_top_songs "top_songs": shown, 6 rows, on screen' "$out"
contains "artist: three of four similar artists and the title" 'multiple_artist "similar_artists": shown, 4 rows' "$out"
contains "artist: the social feed's title row and three posts" 'social_feed "social_feed": shown, 4 rows' "$out"

out=$("$with_service" "$service" -- "$varnello" page item_cards_page --png "$png" 2>&1); code=$?
check "item: exit code" 0 "$code"
contains "item: the track header" 'track_header "track_header": shown, 1 rows, on screen' "$out"
contains "item: the artist header" 'artist_header "artist_header": shown, 1 rows' "$out"
contains "item: the album header" 'album_header "album_header": shown, 1 rows' "$out"

"$with_service" "$service" -- "$varnello" recognize "$source/resources/samples/melody.wav" >/dev/null 2>&1
check "feed: the sample recognised" 0 "$?"
out=$("$with_service" "$service" -- "$varnello" page feed_cards_page --png "$png" 2>&1); code=$?
check "feed: exit code" 0 "$code"
contains "feed: the recognition in the history card's track row" 'feed_history_card "history": shown, 2 rows, on screen' "$out"

# A typed search's results page, titled with the term.
png=$VARNELLO_HOME/search.png
out=$("$with_service" "$service" -- "$varnello" page text_search_results_page search_term=harbour --png "$png" 2>&1); code=$?
check "text search: exit code" 0 "$code"
check "text search: PNG size" 750x1334 "$(png_size "$png")"
contains "text search: the two songs of that title" 'top_track_list_card "text_search_tracks": shown, 3 rows, on screen' "$out"

# The info screens: a station with today's playlist, a track's header.
out=$("$with_service" "$service" -- "$varnello" screen station station_id=radio-harbour --png "$png" --text 2>/dev/null); code=$?
check "station: exit code" 0 "$code"
contains "station: its name in the header" "text='Harbour FM'" "$out"
contains "station: a song of the playlist" "Harbour Lights" "$out"
contains "station: the playlist's rows are track rows" "VQUTrackStationTableCell" "$out"
contains "station: a row says when the song played" "text='The Lanterns • 16:25'" "$out"
out=$("$with_service" "$service" -- "$varnello" screen item-info track_id=200001 title="Harbour Lights" artist="The Lanterns" \
  --png "$png" --text 2>/dev/null); code=$?
check "item info: exit code" 0 "$code"
contains "item info: the title in the header" "text='Harbour Lights'" "$out"
# A sung match leads to its album and to each singer; an album lists its tracks by number, the
# artist only where it is not the album's.
out=$("$with_service" "$service" -- "$varnello" screen item-info "file=$source/tests/fixtures/xml/sung-track.xml" \
  --png "$png" --text 2>/dev/null); code=$?
check "sung track: exit code" 0 "$code"
check "sung track: the album's row" 1 "$(grep -c "VQUAlbumImageTextTableCell" <<<"$out")"
check "sung track: a row per singer" 2 "$(grep -c "VQUUserImageTextTableCell" <<<"$out")"
contains "sung track: the singer's row" "text='View User'" "$out"
out=$("$with_service" "$service" -- "$varnello" screen item-info "file=$source/tests/fixtures/xml/album-tracks.xml" \
  --png "$png" --text 2>/dev/null); code=$?
check "album: exit code" 0 "$code"
check "album: a row per track" 3 "$(grep -c "VQUTrackAlbumTableCell" <<<"$out")"
contains "album: the third track read with its number" "label='3. Harbour Wall'" "$out"
contains "album: a guest's name" "text='Mira Vale'" "$out"
check "album: the album's own artist hidden on its tracks" 2 "$(grep -c "hidden bg=white 0 alpha 0 text='The Lanterns'" <<<"$out")"

"$with_service" "$service" -- "$varnello" page nosuch --png "$VARNELLO_HOME/nosuch.png" >/dev/null 2>&1; code=$?
check "unknown page: exit code" 1 "$code"
out=$("$with_service" "$service" -- "$varnello" page artist_page --png "$VARNELLO_HOME/noitem.png" 2>&1); code=$?
check "an item's page without its item: exit code" 2 "$code"
contains "an item's page without its item: what it takes" 'it takes artist_id=ID' "$out"
out=$("$with_service" "$service" -- "$varnello" page album_list_page --png "$VARNELLO_HOME/noartist.png" 2>&1); code=$?
check "a list without its artist: exit code" 2 "$code"
contains "a list without its artist: what its address takes" 'its address takes artist_id=VALUE' "$out"

rm -f "$png"
out=$("$varnello" --service 127.0.0.1:1 page home --png "$png" --timeout 10 2>&1); code=$?
check "no service: exit code" 2 "$code"
check "no service: still drawn" 750x1334 "$(png_size "$png")"
contains "no service: the template's cards" 'text_card "welcome"' "$out"

[ "$failures" -eq 0 ] && echo "page --png: all checks passed"
exit $((failures > 0))
