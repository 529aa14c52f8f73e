#!/usr/bin/env bash
# Full songs chosen from the streaming service, for a song it does not have: signed in with the
# service linked, the found track's play button opens the chooser; its streaming row, Continue and
# the connected prompt's Got it play the song's preview in the mini player (its waves move), as
# nothing else can play it. Skipped without Xvfb.
# window_full_song_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
v() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
printf 'listen-closely\n' | v account login alice@example.com --password-stdin >/dev/null 2>&1
check "sign-in of a fixture user" 0 "$?"
v link spotify connect >/dev/null 2>&1
check "the streaming service linked" 0 "$?"

region() { window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" -depth 8 rgb:- | md5sum; }
region_colours() {
  local file=$window_folder/region.png
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$file" && window_colours "$file"
}

window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { echo "FAIL: home: not shown"; exit 1; }
window_listen || exit 1

# The chooser's rows, signed in with the service linked: the subscription service, the streaming
# service (its row at y 303), videos, previews.
window_step 187 374
window_road "play: the chooser" 'screen presented: VQUSelectFullSongPlaybackPlayerViewController' || exit 1
window_until "$within" window_chooser_in || { echo "FAIL: play: the chooser is not drawn"; failures=$((failures + 1)); }
window_click 187 303
window_step 187 530
window_road "streaming: the connected prompt" 'screen presented: VQUStreamingServiceConnectViewController' || exit 1
window_click 187 407

# The mini player comes with its first-run coach mark, which "Try it now" closes.
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
window_until "$within" mini_player_coach_mark || { echo "FAIL: streaming: no mini player"; exit 1; }
window_click 77 181
window_until "$within" window_track_page_in || fail "streaming: the coach mark stays"
waves_move() {
  local first second
  first=$(region 190 522 40 32) second=$(region 190 522 40 32)
  [ "$first" != "$second" ] && [ "$(region_colours 190 522 40 32)" -gt 3 ]
}
# The clip lasts two seconds: it may be over before the first look, so the page's play button,
# the streaming service now chosen, plays it once more.
window_until 3 waves_move || { window_click 187 374 && window_until "$within" waves_move; } || {
  fail "streaming: nothing plays (the mini player's waves stand still)"
  [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/full-song.png"
}

window_close
check "close: exit code" 0 "$window_exit"
[ "$failures" -eq 0 ] && echo "window full song: all checks passed"
exit $((failures > 0))
