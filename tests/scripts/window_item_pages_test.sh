#!/usr/bin/env bash
# The artist and album pages reached from the found track's page in a window, by clicks: the
# artist's name opens the artist page, whose header play button holds the page's top songs (its
# ring white, grey with nothing to play) and plays them in the mini player once the chooser's
# Previews row is taken (Spotify taken first brings its sign-in prompt over the chooser, which
# comes back once the prompt is declined); the mini player dragged down goes. The album's name opens
# the album page, whose header play button holds the album's tracks and plays them in the mini
# player at once. The artist's whole list of songs leads to a song's page whose lyrics card
# shows the song's lyrics. Skipped without Xvfb.
# window_item_pages_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

# Points of the 375 x 667 screen: on an item page, the header's play button in the middle of its
# toolbar (its ring's left edge at 165); the mini player at the bottom right, over the page's dark.
header_play_white() { [ "$(window_colour_at 165 374)" = FFFFFF ]; }
mini_player_gone() { [ "$(window_colour_at 300 590)" = 0E0E0F ]; }
mini_player_shown() { [ -n "$(window_colour_at 300 590)" ] && ! mini_player_gone; }

window_listen

window_step 187 298
window_road "the artist's name" 'screen updated: VQUArtistPageViewController'
window_until "$within" header_play_white || fail "artist: the header's play button holds no songs"
window_step 187 374
window_road "artist play: the chooser" 'screen presented: VQUSelectFullSongPlaybackPlayerViewController'
window_until "$within" window_chooser_in || fail "artist play: the chooser is not drawn"
# A streaming service chosen, Continue brings its sign-in prompt at once (the chooser steps back
# for it); the prompt declined, the chooser is back with Continue on, and Previews goes on.
window_click 187 303
window_step 187 530
window_road "chooser: Spotify's prompt" 'screen presented: VQUStreamingServiceConnectViewController'
prompt_drawn() { [ "$(window_colour_at 187 200)" = FB9A34 ]; }
window_until "$within" prompt_drawn || fail "chooser: Spotify's prompt is not drawn"
window_mark
window_key Escape
window_road "prompt declined: the chooser again" 'screen presented: VQUSelectFullSongPlaybackPlayerViewController'
window_until "$within" window_chooser_in || fail "prompt declined: the chooser is not drawn with Continue on"
window_click 187 460
window_click 187 530
window_until "$within" mini_player_shown || fail "artist play: the top songs do not play in the mini player"
# The mini player's first showing brings its coach mark (its title's first letter white at the
# top left), which "Try it now" closes.
coach_mark() { [ "$(window_colour_at 46 100)" = FFFFFF ]; }
window_until "$within" coach_mark || fail "artist play: no coach mark over the mini player"
window_click 77 181
window_until "$within" eval '! coach_mark' || fail "mini player: the coach mark stays"
# Dragged down in four steps, as a finger moves, it goes.
drag_mini_player_away() {
  window_touchable
  xdotool mousemove --window "$window_id" "$(window_pixel 270)" "$(window_pixel 530)" mousedown 1 \
    mousemove --window "$window_id" "$(window_pixel 270)" "$(window_pixel 560)" \
    mousemove --window "$window_id" "$(window_pixel 270)" "$(window_pixel 590)" \
    mousemove --window "$window_id" "$(window_pixel 270)" "$(window_pixel 620)" \
    mousemove --window "$window_id" "$(window_pixel 270)" "$(window_pixel 650)" mouseup 1
}
drag_mini_player_away
window_until "$within" mini_player_gone || fail "mini player: dragged down, it stays"
window_click 22 42
window_until "$within" window_track_page_in || fail "back: the track page is not back"
window_step 140 324
window_road "the album's name" 'screen updated: VQUAlbumPageViewController'
window_until "$within" header_play_white || fail "album: the header's play button holds no tracks"
window_click 187 374
window_until "$within" mini_player_shown || fail "album play: the tracks do not play in the mini player"

# The artist's whole list of songs, from the top songs' title row: its second song opens its page,
# whose lyrics card shows the song's first line (its lyrics come with the page, after the card
# was first laid out).
region_colours() {
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$window_folder/region.png" &&
    window_colours "$window_folder/region.png"
}
# Nothing playing: a song that starts or stops reads its lyrics again anyway.
drag_mini_player_away
window_until "$within" mini_player_gone || fail "album play: the mini player dragged down stays"
window_click 22 42
window_until "$within" window_track_page_in || fail "back again: the track page is not back"
window_step 187 298
window_road "the artist again" 'screen updated: VQUArtistPageViewController'
window_step 350 441
window_road "the artist's songs" 'screen updated: VQUCustomListPageViewController'
window_step 200 175
window_road "the artist's second song" 'screen updated: VQUTrackPageViewController'
lyrics_line_shown() { [ "$(region_colours 40 444 280 16)" -gt 4 ]; }
window_until "$within" lyrics_line_shown || fail "the second song: its lyrics card is empty"

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window item pages: all checks passed"
exit $((failures > 0))
