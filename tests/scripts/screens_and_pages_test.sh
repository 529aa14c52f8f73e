#!/usr/bin/env bash
# Every screen of `varnello screen` and the pages of the shipped page map, against the local
# service: no text on a screen that opens is a key of the strings table, ends in "StringKey" or is
# another name from the code (a page name of the page map among them), is squeezed into a sliver
# or sits in a list that cannot scroll and is cut short; each page below opens, exits 0 and shows
# at least one card with rows (an album's page its tracks); the lyrics screens show the
# looked-up track's lines and artwork; every own link the service's pages and the welcome card
# use opens its screen.
# screens_and_pages_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
with_service=$source/scripts/with-service
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"
music_library "$source" "$VARNELLO_HOME/Music"

keys=$(grep -o '^"[^"]*"' "$source/resources/LocalizedStringKeys.txt" | tr -d '"'
  grep -o '<page name="[a-z_]*"' "$source/resources/page_map.xml" | sed 's/^<page name="//; s/"$//')
raw_keys() { # raw_keys TREE: the texts of a view tree that are string keys or other code names
  local shown
  shown=$(grep -o "text='[^']*'" <<<"$1" | sed "s/^text='//; s/'$//" | sort -u)
  grep -Fxf <(printf '%s\n' "$keys") <<<"$shown"
  grep 'StringKey$' <<<"$shown"
  grep -E '^[a-z]+([A-Z][a-z0-9]*)+$' <<<"$shown" # a single lowerCamelCase word: a name from the code
}
clipped_lists() { # clipped_lists TREE: lists that cannot scroll whose rows run past their frame
  sed -nE 's/.*UITableView[^{]*frame=\{\{[-0-9.]+, [-0-9.]+\}, \{[0-9.]+, ([0-9.]+)\}\}.* contentSize=\([0-9.]+,([0-9.]+)\)( inset=\(([-0-9.]+),[^)]*\))?.* scrollDisabled.*/\1 \2 \4/p' <<<"$1" |
    awk '$2 + $3 > $1 + 0.5'
}

# The catalogue lists its screens, the developers' demo screens among them.
names=$("$varnello" screen | grep -v '^Developer demo screens' | sed 's/^ *//')
[ -n "$names" ] || { echo "FAIL: no screen names listed"; failures=$((failures + 1)); }
for name in $names; do
  out=$("$with_service" "$service" -- "$varnello" screen "$name" --text 2>&1); code=$?
  # A screen that needs parameters says so (exit 2) and draws nothing to look at; one that never
  # became ready is a fault, not a screen to skip.
  if [ "$code" -ne 0 ]; then
    check "screen $name: opens or names what it needs" "" "$(grep -o 'was not ready within.*' <<<"$out")"
    continue
  fi
  check "screen $name: no string keys shown" "" "$(raw_keys "$out")"
  # A text squeezed into a sliver narrower than a glyph shows as a stray dot (a mark's text
  # fallback drawn beside its picture).
  check "screen $name: no list that cannot scroll cut short (height, rows, inset)" "" "$(clipped_lists "$out")"
  check "screen $name: no text squeezed to a dot" "" \
    "$(grep -E "UILabel frame=\{\{[-0-9.]+, [-0-9.]+\}, \{[0-3](\.[0-9]+)?, [0-9.]+\}\}.* text='[^']+'.* truncated" <<<"$out")"
done

# The full-screen lyrics open on the looked-up track: its lines below the bar, its artwork under
# them; the lyrics page shows the artwork too.
out=$("$with_service" "$service" -- "$varnello" screen lyrics-landscape track_id=200020 --text 2>&1)
contains "screen lyrics-landscape: the lyrics" "text='Golden hour on the harbour wall'" "$out"
contains "screen lyrics-landscape: the lyrics below the bar" "VQULyricsView frame={{0, 64}" "$out"
check "screen lyrics-landscape: the artwork, not its placeholder" "" "$(grep -o "image='ios7_no-album-art-cardalbum'" <<<"$out")"
out=$("$with_service" "$service" -- "$varnello" screen lyrics --text 2>&1)
check "screen lyrics: the artwork, not its placeholder" "" "$(grep -o "image='ios7_no-album-art-cardalbum'" <<<"$out")"

# Pages of the page map with the parameters the screens that open them give.
pages=(home artist_cards_page item_cards_page list_cards_page account_page text_cards_page ad_cards feed_cards_page
  promo_cards_page sidescrolling_cards_page video_cards_page playlists_page home_simple play_landing_page
  "chart_list_page?chart_type=top" "track_page?track_id=200001" "track?track_id=200020" "artist_page?artist_id=400011"
  "album_page?album_id=300001" "text_search_results_page?search_term=harbour" history_landing_page
  "top_track_list_page?artist_id=400011" "recommended_track_list_page?track_id=200001" multiple_artist_list_page
  "similar_artist_list_page?artist_id=400011" video_list_page custom_page "album_list_page?artist_id=400011"
  "album_appearance_list_page?track_id=200001" "text_search_results_list_page?search_term=harbour"
  "biography_page?artist_id=400011" "album_review_page?album_id=300001"
  "quillonet_results_page?document=$source/tests/fixtures/assistant/quillonet-results-page.xml"
  "commands_page?document=$source/resources/service/quillo/commands-page.xml" quillonet_help_results_page
  "playlist_detail_page?music_source_id=library&playlist_id=Evening")
# Every page of the shipped page map is above.
for name in $(grep -o '<page name="[a-z_]*"' "$source/resources/page_map.xml" | sed 's/^<page name="//; s/"$//'); do
  # From a string, not a pipe: grep -q leaving early would fail the writer, and pipefail the check.
  grep -q "^$name\(?\|$\)" <<<"$(printf '%s\n' "${pages[@]}")" || { echo "FAIL: page $name is not checked"; failures=$((failures + 1)); }
done
# The home screen is the launched application's home page with the cards the server answered.
out=$("$with_service" "$service" -- "$varnello" screen home --text 2>&1)
for text in "Find the music around you" "Top tracks" "Night Drive"; do contains "screen home: shows" "text='$text'" "$out"; done
# The dialogs and the sheet over the home screen open over that page, not over its empty template.
for name in message gdprConsent picker; do
  out=$("$with_service" "$service" -- "$varnello" screen "$name" --text 2>&1)
  contains "screen $name: over the served home page" "text='Find the music around you'" "$out"
done

# The subject sheet lists the contact form's own subjects.
out=$("$with_service" "$service" -- "$varnello" screen sheet --text 2>&1)
for text in "Choose a subject" "Account issues" "Incorrect information" "General feedback"; do
  contains "screen sheet: the contact form's subjects" "text='$text'" "$out"
done

png=$VARNELLO_HOME/page.png
for page in "${pages[@]}"; do
  IFS='?' read -r name params <<<"$page"
  out=$("$with_service" "$service" -- "$varnello" page "$name" ${params//&/ } --png "$png" 2>&1); code=$?
  check "page $name: exit code ($out)" 0 "$code"
  # An album's page lists its songs under the header.
  [ "$name" = album_page ] && contains "page album_page: the album's tracks" 'album_tracks "album_tracks": shown, 2 rows' "$out"
  # A page without a screen of its own shows what its commands do over the screen below.
  [ "$name" = commands_page ] && continue
  grep -q 'shown, [1-9]\|^Web page: shown' <<<"$out" || { echo "FAIL: page $name: no card with rows: $out"; failures=$((failures + 1)); }
done
# A page without what it shows (a list of one artist's songs without the artist, a biography or
# review of nobody, a voice answer's page without its document) says what it takes.
while IFS='|' read -r page takes; do
  out=$("$with_service" "$service" -- "$varnello" page "$page" --png "$png" 2>&1); code=$?
  check "page $page without its item: exit code ($out)" 2 "$code"
  contains "page $page without its item: what it takes" "$takes" "$out"
done <<'PAGES'
top_track_list_page|artist_id=VALUE
biography_page|it takes artist_id=ID
album_review_page|it takes album_id=ID
quillonet_results_page|it takes document=FILE
commands_page|takes document=FILE
PAGES
# A voice answer's document is held to what a fetched page may take, and read only from a regular
# file: a larger file, an endless device or a pipe no one writes to is refused, not read whole or
# waited on.
truncate -s 9M "$VARNELLO_HOME/large.xml"
mkfifo "$VARNELLO_HOME/pipe.xml"
while IFS='|' read -r document reason; do
  out=$(timeout 60 "$with_service" "$service" -- "$varnello" page quillonet_results_page "document=$document" --png "$png" 2>&1); code=$?
  check "page with the document $document: exit code ($out)" 2 "$code"
  contains "page with the document $document: says why" "$reason" "$out"
done <<DOCUMENTS
$VARNELLO_HOME/large.xml|is larger than the 8 MiB
/dev/zero|is not a regular file
$VARNELLO_HOME/pipe.xml|is not a regular file
$VARNELLO_HOME/missing.xml|cannot be read
DOCUMENTS

for link in "varnello://open?page=home" "varnello://open?page=feed_cards_page" "varnello://open?page=quillonet_text&query=jazz" \
            $(grep -ho 'url="varnello://open?page=[a-z_]*"' "$source"/resources/service/pages/*.xml | sed 's/^url="//; s/"$//' | sort -u); do
  out=$("$with_service" "$service" -- "$varnello" open "$link" 2>&1); code=$?
  check "open $link: exit code ($out)" 0 "$code"
done
# A link whose screen lacks what it needs opens nothing: the command fails.
out=$("$with_service" "$service" -- "$varnello" open "varnello://open?page=quillonet_text" 2>&1); code=$?
check "open a typed query without its query: exit code ($out)" 2 "$code"

[ "$failures" -eq 0 ] && echo "screens and pages: all checks passed"
exit $((failures > 0))
