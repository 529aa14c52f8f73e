#!/usr/bin/env bash
# The mini player's first coach mark in a window: on a first launch, the found track's preview
# starts from its page and the coach mark comes over the page; a click on the coach mark where
# the page's play button lies under it closes the coach mark and nothing more: the analytics
# record no tap on the play button beside the start of the preview. Skipped without Xvfb.
# window_coach_mark_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"
window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController'
window_listen
window_play_preview
# Points of the 375 x 667 screen. The coach mark: the page's header dimmed, and its orange
# outline round the mini player.
coach_mark_up() { [ "$(window_colour_at 46 100)" = 050A13 ] && [ "$(window_colour_at 168 530)" = FB6134 ]; }
window_until "$within" coach_mark_up || fail "play: no coach mark over the page"
window_click 187 374
window_until "$within" window_track_page_in || fail "play: the coach mark stays"
window_close
check "window: closed cleanly" 0 "$window_exit"

# Every event is stored once the program has ended.
preview_taps=$("$varnello" --service "127.0.0.1:$window_service_port" analytics 2>/dev/null |
  grep -cE 'cardName=track_header .*impression=tap .*uiElement=preview ')
check "play: taps on the page's play button (the click on the coach mark is none)" 1 "$preview_taps"
exit $((failures > 0))
