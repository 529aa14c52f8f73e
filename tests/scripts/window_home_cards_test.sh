#!/usr/bin/env bash
# The home page's cards in a window, by clicks: the Top tracks card's "Load more" row, at the end of
# the page, pages the list's next songs in under the first two; the Artist of the day's play
# button, at the page's end, plays the artist's top song in the mini player once the chooser's
# Previews row is taken. Skipped without Xvfb.
# window_home_cards_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController "Varnello"'

# Scrolled to the page's end: the card's second song's artwork, and under it the "Load more" row,
# bare of artwork.
more_x=82 more_y=333
card_end_in() {
  [ "$(window_colour_at "$more_x" 270)" != 1A1A1A ] && [ "$(window_colour_at "$more_x" "$more_y")" = 1A1A1A ]
}
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 40 --delay 20 5
window_until "$within" card_end_in || fail "top tracks: the page did not scroll to the card's Load more row"
# A click on it brings the next songs: a third song's artwork where the row was.
window_click 50 "$more_y"
paged_in() { [ "$(window_colour_at "$more_x" "$more_y")" != 1A1A1A ]; }
window_until "$within" paged_in || fail "top tracks: Load more brought no songs"
window_screenshot "$window_folder/paged.png"
[ "$(window_colours "$window_folder/paged.png")" -gt 8 ] || fail "top tracks: the page is blank after Load more"
# The third song, paged in, opens its own page as the first two do, with no error over it.
window_step 200 "$more_y"
window_road "top tracks: a paged-in song's page" 'screen updated: VQUTrackPageViewController'
! window_new_line 'screen presented: VQUGenericMessageAlertViewController' || fail "top tracks: an error over the song's page"
# Back on the card: the row's right end bare of the song page's picture.
home_back() { [ "$(window_colour_at 300 "$more_y")" = 1A1A1A ]; }
home_back && fail "top tracks: the song's page is not drawn"
window_key Escape
window_until "$within" home_back || fail "top tracks: the back key did not bring home back"

# Scrolled to the end again: the artist's play button over the tab bar, its ring white once it
# holds a song (grey without one).
play_x=187 play_y=543
artist_play_in() { [ "$(window_colour_at 165 "$play_y")" = FFFFFF ]; }
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 150 --delay 10 5
window_until "$within" artist_play_in || fail "artist of the day: no play button holding a song at the page's end"
window_step "$play_x" "$play_y"
window_road "artist of the day: the chooser" 'screen presented: VQUSelectFullSongPlaybackPlayerViewController'
window_until "$within" window_chooser_in || fail "artist of the day: the chooser is not drawn"
window_click 187 460
window_click 187 530
# Playing, the mini player comes up with its first-run coach mark (its title's first letter drawn
# white at the top left).
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = FFFFFF ]; }
window_until "$within" mini_player_coach_mark || fail "artist of the day: its top song is not playing"

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window home cards: all checks passed"
exit $((failures > 0))
