#!/usr/bin/env bash
# Screens and pages drawn against the local service, compared with the drawings kept in
# tests/fixtures/golden (at one pixel per point): each showed a fault once, and fails if it comes
# back. list_cards_page: stretched card backgrounds fading into wide bands beside the rows;
# home: a white page under the cards and a white strip under the status bar; text_cards_page:
# a card of fixed height whose text ran onto the next; search: the keyboard as a blank slab and
# blue carets and buttons; choose-playlist-service: a white dialog with blue buttons and dots;
# text_search_results_page: grey squares with a "no preview" mark where the rows' artwork goes;
# pending: an empty title bar over black; track-video-callout: a box without its arrow, in the
# cards' own grey, cutting the card below; mini-player: a bare black box, drawn before the blurred
# artwork behind the title came; add-to-playlist: rows of states under no title, one of them a
# row of no track; player-queue-rows: a bare table without its title, "no preview" marks for
# artwork; full-screen-queue: coach marks over the queue's title; landscape-player: the
# transport controls over the lyrics; map-sign-in-prompt: its sign-in button under the bottom
# bar; message, gdprConsent and picker: drawn over the home page's empty template, the message's
# translucent grey letting the page's text show through, the consent dialog lost against the
# cards of its own grey; video_cards_page: a video card's spinner over an empty strip,
# drawn before the videos it fetched were in; video_list_page: rows of titles without their
# thumbnails; web-ad: a light page under a header without its done button; banner: the banners
# over an empty bar and grey; history_landing_page and home_simple: the first card under the
# status bar; play_landing_page: the coach mark's title cut to one line, the chart under the
# microphone; favorite-confirmation: a see-through toast; station: "no preview" marks over the
# rows' artwork; twitter-login: the sign-in page's text without its buttons; edit-account: an
# e-mail error banner as the page opens signed out; account-create: light links over the bright
# background picture; full-song-chooser and choose-playlist-service: an empty square where each
# service's mark goes; written-response: the empty box of the typed query's progress alert under
# the panel, and the answer's track page without its artwork; chart_list_page: grey subtitles on
# the genre's raw blue; map-list: the play buttons below the titles and the row art (drawn only
# sometimes) washing out the subtitles; its two searches are made here, at one place, after every
# other screen.
# golden_screens_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR [--update]
set -uo pipefail
varnello=$1 service=$2 source=$3 update=${4:-}
with_service=$source/scripts/with-service
golden=$source/tests/fixtures/golden
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"

drawn=$VARNELLO_HOME/drawn.png small=$VARNELLO_HOME/small.png
compare_with() { # compare_with NAME: the drawing just made against its kept copy
  convert "$drawn" -alpha remove -resize 50% "$small"
  if [ "$update" = --update ]; then cp "$small" "$golden/$1.png"; return; fi
  local size width height differing limit
  size=$(png_size "$small"); width=${size%x*}; height=${size#*x}
  check "$1: size" "$(png_size "$golden/$1.png")" "$size"
  # Colours within 8% count as the same (font smoothing); at most 1% of the pixels may differ.
  differing=$(compare -metric AE -fuzz 8% "$golden/$1.png" "$small" null: 2>&1 | cut -d' ' -f1)
  limit=$((width * height / 100))
  [ "${differing%.*}" -le "$limit" ] 2>/dev/null ||
    { echo "FAIL: $1: $differing pixels differ from tests/fixtures/golden/$1.png (limit $limit)"; failures=$((failures + 1)); }
}

# A page with a parameter is written PAGE?NAME=VALUE.
for entry in list_cards_page home text_cards_page "text_search_results_page?search_term=harbour" video_cards_page \
  video_list_page history_landing_page home_simple play_landing_page chart_list_page; do
  page=${entry%%\?*} parameters=()
  [ "$page" != "$entry" ] && parameters=("${entry#*\?}")
  rm -f "$drawn"
  "$with_service" "$service" -- "$varnello" page "$page" "${parameters[@]}" --png "$drawn" >/dev/null 2>&1
  check "page $page: drawn" 0 "$?"
  compare_with "page-$page"
done
for screen in search choose-playlist-service pending track-video-callout mini-player add-to-playlist \
  player-queue-rows full-screen-queue landscape-player map-sign-in-prompt message gdprConsent picker web-ad \
  banner favorite-confirmation twitter-login edit-account account-create full-song-chooser; do
  rm -f "$drawn"
  "$with_service" "$service" -- "$varnello" screen "$screen" --png "$drawn" >/dev/null 2>&1
  check "screen $screen: drawn" 0 "$?"
  compare_with "screen-$screen"
done
# The written answer as a new user meets it, in a home of its own: no service chosen yet, so the
# answer's track asks for one rather than playing.
rm -f "$drawn"
mkdir "$VARNELLO_HOME/new-user"
VARNELLO_HOME=$VARNELLO_HOME/new-user "$with_service" "$service" -- "$varnello" screen written-response --png "$drawn" \
  >/dev/null 2>&1
check "screen written-response: drawn" 0 "$?"
compare_with screen-written-response
rm -f "$drawn"
"$with_service" "$service" -- "$varnello" screen station station_id=radio-harbour --png "$drawn" >/dev/null 2>&1
check "screen station: drawn" 0 "$?"
compare_with screen-station

# The user's map lists one cluster: two searches made a street apart, against the same service
# as the list, whose art they name.
melody_second "$source" "$VARNELLO_HOME/melody.wav"
cat >"$VARNELLO_HOME/map-list.sh" <<SH
#!/usr/bin/env bash
set -e
for place in 40.4168,-3.7038 40.43,-3.69; do
  VARNELLO_LOCATION=\$place "$varnello" "\$@" recognize "$VARNELLO_HOME/melody.wav" >/dev/null
done
"$varnello" "\$@" screen map-list cluster=0 --png "$drawn" >/dev/null
SH
chmod +x "$VARNELLO_HOME/map-list.sh"
rm -f "$drawn"
"$with_service" "$service" -- "$VARNELLO_HOME/map-list.sh" >/dev/null 2>&1
check "screen map-list: searched and drawn" 0 "$?"
compare_with screen-map-list

[ "$failures" -eq 0 ] && echo "golden screens: all checks passed"
exit $((failures > 0))
