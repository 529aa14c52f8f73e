#!/usr/bin/env bash
# Every road of the application in a window, by clicks, keys and typing, each step waiting for the
# screen it leads to (--trace-screens): the search field (typing, a suggestion, its results), the
# account card to the sign-in, the music map, a marker's bubble to its song's page and its ad's link
# to the browser, whose own link leads on to the service's tickets page, the settings and the
# subscription service's connect prompts, listening to the track page, playing it through the play
# chooser, its lyrics, the History tab to the search and its page, and to the playlists and a
# playlist's songs, and the Charts tab (past the bubble under its microphone, to another tab) and
# its voice button to the listening screen. Each screen reached is drawn (not blank).
# Skipped without Xvfb.
# window_roads_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
music_library "$source" "$VARNELLO_HOME/Music"
source "$source/tests/scripts/window_session.sh"

window_display

window_service "$service"

road() { window_road "$@"; }
step() { window_step "$@"; }
# close_coach_mark NAME SHOWN X Y GONE: once the coach mark is drawn (the command SHOWN says so),
# its button at X,Y closes it, and it has faded out once the command GONE says so.
close_coach_mark() {
  if window_until "$within" "$2"; then
    window_click "$3" "$4"
    window_until "$within" "$5" || { echo "FAIL: $1: still shown"; failures=$((failures + 1)); }
  else
    echo "FAIL: $1: not shown"; failures=$((failures + 1))
  fi
}
# Escape: back out of the screen, as its back button does.
back() { window_key Escape; }

# Points of the 375 x 667 screen. The tab bar along the bottom: History, listen, Charts.
bar_y=639
window_first_launch "$varnello" "$source"
# The home page as the server gave it: the search, the account card, the map, the settings.
road "home" 'screen updated: VQUHomePageViewController'

# The search field: typed text brings suggestions (a row drawn under the field), a suggestion its
# results.
step 187 95
road "search" 'screen presented: VQULegacyTextSearchViewController'
# The screen's bare background under the field, once it has come in (a sample taken as it is
# presented may be a frame of the page below); a suggestion's row is lighter.
search_in() { [ "$(window_colour_at 100 213)" = "0E0E0F" ]; }
suggested() { [ "$(window_colour_at 100 213)" = "222222" ]; }
window_until "$within" search_in || { echo "FAIL: search: the screen is not drawn"; failures=$((failures + 1)); }
window_type "harb"
window_until "$within" suggested || { echo "FAIL: search: no suggestion under the field"; failures=$((failures + 1)); }
step 100 213
road "search: a suggestion's results" 'screen pushed: VQUSearchTextPageViewController'
back

# The account card: its chooser, then "I have an account" to the sign-in.
step 150 220
road "account card" 'screen presented: VQUChooseAccountCreationSignInViewController'
step 187 603
road "account: sign-in" 'screen pushed: VQUAccountSignInViewController'
back

step 150 453
road "music map" 'screen pushed: MapViewController'
# A marker over Tokyo, once the markers have come in: its bubble names the song, whose arrow opens
# the song's page (the catalogue's, with its title).
marker_in() { [ "$(window_colour_at 270 339)" = F89F1E ]; }
window_until "$within" marker_in || { echo "FAIL: music map: the markers are not drawn"; failures=$((failures + 1)); }
window_click 270 339
bubble_in() { [ "$(window_colour_at 300 320)" = FFFFFF ] && [ "$(window_colour_at 200 280)" = FFFFFF ]; }
window_until "$within" bubble_in || { echo "FAIL: music map: the marker's bubble is not shown"; failures=$((failures + 1)); }
step 338 300
road "music map: the marker's song" 'screen pushed: VQUTrackPageViewController'
back
# The house ad over the map: its link opens the ad's page in the browser.
ad_in() { [ "$(window_colour_at 300 100)" = 1F6FB2 ]; }
window_until "$within" ad_in || { echo "FAIL: music map: the ad banner is not drawn"; failures=$((failures + 1)); }
step 140 84
road "music map: the ad's page" 'screen pushed: MiniBrowserController'
# Its "Get tickets" link opens the service's own tickets page: text at the page's top, where a
# page that could not be loaded shows none (its failure stands in the middle).
link_in() { [ "$(window_colour_at 30 183)" = 84ACEB ]; }
tickets_in() {
  ! link_in && window_import -crop "$(window_pixel 375)x$(window_pixel 130)+0+$(window_pixel 70)" "$window_folder/top.png" &&
    [ "$(window_colours "$window_folder/top.png")" -gt 8 ]
}
window_until "$within" link_in || { echo "FAIL: the ad's page: its link is not drawn"; failures=$((failures + 1)); }
window_click 50 175
window_until "$within" tickets_in || { echo "FAIL: the ad's page: its link did not open the tickets page"; failures=$((failures + 1)); }
back
back
step 150 515
road "settings" 'screen pushed: PreferencesSettingsViewController'
# The subscription service's Connect offers the connection; its Connect asks the system for the
# access, and a signed-out user is then asked to sign in; Sign In opens the sign-in.
# Each prompt takes clicks once it has come in: its Connect button's pink, its band's orange.
offer_in() { [ "$(window_colour_at 100 407)" = "FA2D55" ]; }
sign_in_prompt_in() { [ "$(window_colour_at 100 220)" = "FB9A34" ]; }
step 327 437
road "settings: the subscription service's offer" 'screen presented: VQUStreamingServiceConnectViewController'
window_until "$within" offer_in || { echo "FAIL: settings: the offer is not drawn"; failures=$((failures + 1)); }
step 187 407
road "settings: sign in to connect" 'screen presented: VQUStreamingServiceConnectViewController'
window_until "$within" sign_in_prompt_in || { echo "FAIL: settings: the sign-in prompt is not drawn"; failures=$((failures + 1)); }
step 187 445
road "settings: the sign-in to connect" 'VQUAccountSignInViewController'
back
back

# Listening: the found track's page; its play button asks how to play, the previews row and the
# button under the rows play it in the mini player; the lyrics card opens the lyrics.
step 187 "$bar_y"
road "listen" 'screen pushed: VQUTrackPageViewController'
# The history's save runs beside the page's coming in: waited for, as a second look would.
in_history() { "$varnello" history 2>/dev/null | grep -qF "Harbour Lights - The Lanterns"; }
window_until "$within" in_history || contains "listen: the found track in the history" "Harbour Lights - The Lanterns" "$("$varnello" history 2>/dev/null)"
# The header's night sky, once the page has slid in over the last (a sample taken as the page
# is pushed may be a frame of the slide).
track_page_uncovered() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_uncovered || { echo "FAIL: listen: the track page's header is not drawn"; failures=$((failures + 1)); }
window_play_preview
# Playing, the mini player comes up with its first-run coach mark (its title's first letter
# drawn white at the top left, over the page's header); "Try it now" closes it.
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
# The chooser (grey where the coach mark's title goes) has gone first: the page shows, or already
# the coach mark over it.
chooser_gone() { local colour; colour=$(window_colour_at 46 100); [ "$colour" = 1A345E ] || [ "$colour" = FFFFFF ]; }
window_until "$within" chooser_gone || { echo "FAIL: play: the chooser stays"; failures=$((failures + 1)); }
close_coach_mark "play: the mini player" mini_player_coach_mark 77 181 track_page_uncovered
step 187 445
road "lyrics" 'screen pushed: VQULyricsViewController'

# History: the search just made, and its page.
step 79 "$bar_y"
road "history" 'screen tab selected \(History\): '
road "history: the searches" 'screen updated: VQUGenericNoTitlePageViewController'
# The page's cards start below the status bar (20 points) and the gap above the first (8).
step 200 180
road "history: a search's page" 'screen pushed: VQUTrackPageViewController'
back
# Under the searches, the way to the library's playlists; a playlist's row opens its songs.
step 187 253
road "history: the playlists" 'screen updated: VQUGenericPageViewController "Playlists"'
step 187 168
road "playlists: a playlist's songs" 'screen updated: VQUGenericPageViewController "Evening"'
# Its first song's row is drawn on the card, not on the bare page below it.
song_row_drawn() { [ "$(window_colour_at 190 168)" != "$(window_colour_at 190 400)" ]; }
window_until "$within" song_row_drawn || { echo "FAIL: playlist: no song row drawn"; failures=$((failures + 1)); }

# The Charts tab: this week's chart. Its first showing puts a coach mark around the microphone
# (its button's border drawn across the middle, the chart's rows dimmed); once that is closed,
# the microphone opens the listening screen.
step 295 "$bar_y"
road "charts" 'screen tab selected \(Play\): VQUGenericWithMicrophonePageViewController'
road "charts: the chart" 'screen updated: VQUGenericWithMicrophonePageViewController'
microphone_coach_mark() { [ "$(window_colour_at 187 535)" = "FB6134" ]; }
chart_uncovered() { [ "$(window_colour_at 300 180)" = "1A1A1A" ]; }
close_coach_mark "charts: the microphone's coach mark" microphone_coach_mark 187 560 chart_uncovered
# Shown again (every third showing), the chart's bubble under the microphone ("Try ...") lets
# a touch outside it through: the History tab is chosen at once.
bubble_shown() { [ "$(window_colour_at 300 80)" = "FB6134" ]; }
for showing in 2 3 4; do
  step 60 "$bar_y"
  road "charts: to the history ($showing)" 'screen tab selected \(History\)'
  step 295 "$bar_y"
  road "charts again ($showing)" 'screen tab selected \(Play\): VQUGenericWithMicrophonePageViewController'
  window_until 3 bubble_shown && break
done
bubble_shown || fail "charts again: no bubble under the microphone"
step 60 "$bar_y"
road "charts: past the bubble to the history" 'screen tab selected \(History\)'
step 295 "$bar_y"
road "charts once more" 'screen tab selected \(Play\): VQUGenericWithMicrophonePageViewController'
window_until "$within" chart_uncovered || fail "charts once more: the chart is not drawn"
step 347 40
road "voice button: the listening screen" 'screen presented: QuilloListeningViewController'

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window roads: all checks passed"
exit $((failures > 0))
