#!/usr/bin/env bash
# The found track's page in a window, by clicks, before and after the service goes: a song
# without lyrics offers the lyrics search, which opens in the in-app browser. With the service
# gone, "You might also like" opens its whole list, which says the network cannot be reached, in
# a message over the page that stays a moment and goes by itself, and lists the songs the card
# carried; the track's preview, which cannot be fetched, says the song cannot be played, and so
# does its video. Skipped without Xvfb.
# window_service_gone_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

window_listen
# Points of the 375 x 667 screen: on the track page, the chevron of "You might also like" under
# the lyrics.
# Before the service goes: a song without lyrics (the list's first, reached by the card's
# chevron) offers the lyrics search where its lyrics would be, and a tap opens it in the
# in-app browser, titled, the search's page drawn (white, with its words).
region_colours() {
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$window_folder/region.png" &&
    window_colours "$window_folder/region.png"
}
window_step 350 505
window_road "you might also like, served" 'screen updated: VQUCustomListPageViewController'
window_step 150 222
window_road "a song without lyrics" 'screen pushed: VQUTrackPageViewController'
lyrics_search_shown() { [ "$(region_colours 130 436 110 16)" -gt 4 ]; }
window_until "$within" lyrics_search_shown || fail "a song without lyrics: no lyrics search offered"
window_step 187 443
window_road "the lyrics search" 'screen pushed: MiniBrowserController'
search_page_in() { [ "$(window_colour_at 187 400)" = FFFFFF ] && [ "$(region_colours 8 70 200 80)" -gt 8 ]; }
window_until "$within" search_page_in || fail "the lyrics search: its page is not shown"
# Back from the browser, the song without lyrics and the list.
for _ in 1 2 3; do
  window_step 22 42
  window_wait_next 'screen (updated|popped)|touches taken' "$within" >/dev/null
done
window_until "$within" window_track_page_in || fail "back: the found track's page is not drawn"

stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=

# The network's message, orange-red under the title bar; the page's banner under it once gone.
network_message_shown() { [ "$(window_colour_at 30 75)" = F4511E ]; }
window_step 350 505
window_road "you might also like" 'screen pushed: VQUCustomListPageViewController'
window_until "$within" network_message_shown || fail "you might also like: no message that the network cannot be reached"
shown_since=$SECONDS
window_until "$within" eval '! network_message_shown' || fail "you might also like: the message stays"
# It stays long enough to be read (two seconds; whole seconds counted, so at least one).
[ $((SECONDS - shown_since)) -ge 1 ] || fail "you might also like: the message went at once"
# The songs the card carried are listed all the same: the first and the last row's titles.
songs_listed() { [ "$(region_colours 84 206 120 20)" -gt 4 ] && [ "$(region_colours 84 458 120 20)" -gt 4 ]; }
window_until "$within" songs_listed || fail "you might also like: the songs it carried are not listed"

# Back on the track page, its preview cannot be fetched: the app says the song cannot be played,
# in a grey box over the page's middle, instead of leaving the play without an answer.
window_click 22 42
window_until "$within" window_track_page_in || fail "back: the track page is not drawn"
unplayable_shown() { [ "$(window_colour_at 120 333)" = 595959 ]; }
window_play_preview
window_until "$within" unplayable_shown || fail "preview: no word that the song cannot be played"

# The video, which cannot be fetched either, says so as well, once the preview's word has gone.
window_until "$within" eval '! unplayable_shown' || fail "preview: the word stays"
window_click 354 42
window_until "$within" unplayable_shown || fail "video: no word that it cannot be played"

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window service gone: all checks passed"
exit $((failures > 0))
