#!/usr/bin/env bash
# The typed search in a window, by clicks and keys: the home page's Search card opens the search
# screen, whose clear button shows only beside typed text and empties the field, and where typed
# text brings suggestions from the top of the list under the field; Return
# opens the results, the sample song's row with its artwork, and adds nothing to the History; the
# row opens the song's page, the title bar's back arrow leads back to the results, the term beside
# it to the search again, and the arrow then home. A term that finds nothing says so on its page,
# and a search with the service gone offers to try again; the search screen's microphone then
# starts the voice assistant's listening. Each screen reached is drawn (not blank). Skipped without Xvfb.
# window_text_search_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

# Points of the 375 x 667 screen: the home page's Search card, the title bar's back arrow.
search_card_x=187 search_card_y=95 back_x=26 back_y=42
# A colour with more blue than red: the sea of the sample song's artwork, where a missing one
# leaves a grey square.
bluish() { local c; c=$(window_colour_at "$1" "$2"); [ $((16#${c:4:2})) -gt $((16#${c:0:2} + 32)) ]; }
# How many colours a region of the window holds (one for a bare background).
region_colours() {
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$window_folder/region.png" &&
    window_colours "$window_folder/region.png"
}
# Colours that mark each screen once it has come in whole (a sample taken as a screen comes in
# may be a frame of its slide): the home page's account card; the search screen's bare
# background under the voice row; its first two suggestions' rows; the first result's artwork;
# the song page's night sky; the no-results card over a bare page; the offline page's Retry.
home_in() { [ "$(window_colour_at 60 150)" = 4C9E50 ]; }
search_in() { [ "$(window_colour_at 100 230)" = 0E0E0F ]; }
suggested() { [ "$(window_colour_at 100 230)" = 222222 ]; }
first_row_drawn() { [ "$(window_colour_at 100 140)" = 222222 ]; }
first_result_drawn() { bluish 100 185; }
song_page_in() { [ "$(window_colour_at 46 100)" = 1A345E ]; }
no_results_in() { [ "$(window_colour_at 300 115)" = 262626 ] && [ "$(window_colour_at 187 200)" = 0E0E0F ]; }
retry_in() { [ "$(window_colour_at 187 295)" = F89F1E ]; }

# search TERM NAME: from the home page, the term typed into the search screen and sent by Return.
search() {
  window_step "$search_card_x" "$search_card_y"
  window_road "$2: the search screen" 'screen presented: VQULegacyTextSearchViewController'
  window_until "$within" search_in || fail "$2: the search screen is not drawn"
  window_type "$1"
  window_mark
  window_key Return
}

window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_road "home" 'screen updated: VQUHomePageViewController'
window_until "$within" home_in || fail "home: not drawn"

# Suggestions fill the list from its top: the first row right under the field, not a blank band.
window_step "$search_card_x" "$search_card_y"
window_road "search" 'screen presented: VQULegacyTextSearchViewController'
window_until "$within" search_in || fail "search: the screen is not drawn"
# The clear button shows only while the field holds text, and empties it.
clear_shown() { [ "$(region_colours 340 72 26 24)" -gt 2 ]; }
clear_shown && fail "search: a clear button on the empty field"
window_type "harb"
window_until "$within" clear_shown || fail "search: no clear button beside the typed text"
window_click 353 83
window_until "$within" eval '! clear_shown && search_in' || fail "search: the clear button did not empty the field"
window_type "harbour"
if window_until "$within" suggested; then
  first_row_drawn || fail "search: a blank band over the suggestions"
else
  fail "search: no suggestions under the field"
fi
window_mark
window_key Return
window_road "results" 'screen updated: VQUSearchTextPageViewController'
window_until "$within" first_result_drawn || fail "results: the first song's artwork is not drawn"
# The search screen and its results page keep no record: the History holds searches made by
# listening, and typed ones only as the user's other devices or older versions left them.
check "results: the typed search is not kept in the History" "[]" "$("$varnello" history --json 2>&1)"
window_step 200 161
window_road "results: the song's page" 'screen pushed: VQUTrackPageViewController'
window_until "$within" song_page_in || fail "results: not the sample song's page"
window_click "$back_x" "$back_y"
window_until "$within" first_result_drawn || fail "back: not the results again"
# The term in the title bar opens the search again with it: its suggestions come at once; the
# screen's close button leads back to the results.
window_step 100 "$back_y"
window_road "results: search again" 'screen presented: VQULegacyTextSearchViewController'
window_until "$within" suggested || fail "search again: not with the term"
window_click 23 "$back_y"
window_until "$within" first_result_drawn || fail "search again: closed: not the results again"
window_click "$back_x" "$back_y"
window_until "$within" home_in || fail "back: not home again"

search "zzqx" "no results"
window_road "no results: the page" 'screen updated: VQUSearchTextPageViewController'
window_until "$within" no_results_in || fail "no results: the page does not say so"
window_click "$back_x" "$back_y"
window_until "$within" home_in || fail "no results: back: not home again"

# The service gone: the results page says the network cannot be reached and offers to retry.
stop_job "$window_service_pid"
search "harbour" "service gone"
window_road "service gone: the page" 'screen pushed: VQUSearchTextPageViewController'
window_until "$within" retry_in || fail "service gone: no word of the failure"

# The search screen's microphone starts the voice assistant's listening.
window_step 100 "$back_y"
window_road "service gone: search again" 'screen presented: VQULegacyTextSearchViewController'
window_step 345 "$back_y"
window_road "search: the microphone" 'screen presented: QuilloListeningViewController'

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window text search: all checks passed"
exit $((failures > 0))
