#!/usr/bin/env bash
# Add to playlist in a window, as the voice assistant asks it of the song on screen: the song's
# full-screen player, its microphone, and a question the service answers with the command that
# adds the song. With no streaming service connected the command brings the playlist chooser;
# Apple Music chosen, the system's subscription sheet connects it (the program subscribes for the
# user) and the song goes into the application's playlist in the music library; asked again, it
# goes in once more. Skipped without Xvfb.
# window_add_to_playlist_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_MUSIC
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service" --voice-answer add-to-playlist
local_client "$source"
v() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
printf 'listen-closely\n' | v account login alice@example.com --password-stdin >/dev/null 2>&1
check "sign-in of a fixture user" 0 "$?"
export VARNELLO_SUBSCRIPTION=eligible
playlist=$VARNELLO_HOME/Music/My\ Varnello\ Songs.m3u8

window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { fail "home: not shown"; exit 1; }
window_listen || exit 1
# The preview in the mini player; its first-run coach mark's "Try it now" closes it.
window_play_preview
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
window_until "$within" mini_player_coach_mark && window_click 77 181
window_until "$within" window_track_page_in || fail "play: the coach mark stays"

# ask NAME: the mini player's full-screen player, a tap beside its first showing's coach marks,
# then its microphone: the question is heard and answered on the track page.
ask() {
  window_step 300 545
  window_road "$1: the full-screen player" 'screen presented: VarnelloPlayerFullScreenViewController' || return 1
  window_click 187 300
  window_step 309 41
  window_road "$1: the listening sheet" 'screen presented: QuilloListeningViewController' || return 1
}
pink_at() { [ "$(window_colour_at "$1" "$2")" = "FA2D55" ]; }

# No service connected: the chooser, Apple Music checked; its OK opens the subscription sheet at
# once (a choice made to add a song skips the service's offer); Subscribe, then the connected
# prompt's button.
ask "first ask"
window_road "the playlist chooser" 'screen presented: VQUChoosePlaylistServiceViewController'
chooser_drawn() { [ "$(window_colour_at 294 294)" != "$(window_colour_at 294 382)" ]; }
window_until "$within" chooser_drawn || fail "the playlist chooser: Apple Music is not checked"
window_step 187 476
window_road "the subscription sheet" 'screen presented: CloudServiceSetupViewController'
window_until "$within" pink_at 100 522 || fail "the subscription sheet: not drawn"
window_step 187 522
window_road "the connected prompt" 'screen presented: VQUStreamingServiceConnectViewController'
window_until "$within" pink_at 100 407 || fail "the connected prompt: not drawn"
window_click 187 407
window_until "$within" eval '! pink_at 100 407' || fail "the connected prompt stays"
# The service the user chose for the song takes it.
added() { [ "$(grep -cx 'catalogue:9001' "$playlist" 2>/dev/null)" = "$1" ]; }
window_until "$within" added 1 || fail "connected: the song is not in the playlist ($(cat "$playlist" 2>&1))"

# Connected, the same question adds the song again, with no chooser.
ask "second ask"
window_until "$within" added 2 || fail "asked again: the song is not added again ($(cat "$playlist" 2>&1))"
contains "the subscription service is the connected one" "active: applemusic" "$(v streaming status 2>&1)"

window_close
check "close: exit code" 0 "$window_exit"
[ "$failures" -eq 0 ] && echo "window add to playlist: all checks passed"
exit $((failures > 0))
