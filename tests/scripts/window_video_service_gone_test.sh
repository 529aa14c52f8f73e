#!/usr/bin/env bash
# The found track's video in a window, by clicks, while the service goes: it plays in the
# full-screen player; the service stopped, it plays on to its end, which says the song cannot be
# played (it cannot be fetched again), and so does the player's play button, over the player,
# each time it is tapped, instead of doing nothing. Skipped without Xvfb.
# window_video_service_gone_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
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
# Points of the 375 x 667 screen: the track page's video button at the top right; the
# full-screen player's play button.

# The video's first showing puts a coach mark over the player, which a tap closes.
window_step 354 42
window_road "video" 'screen presented: VarnelloPlayerFullScreenViewController'
coach_mark_shown() { [ "$(window_colour_at 309 36)" = 333333 ]; }
coach_mark_gone() { [ "$(window_colour_at 309 36)" = FFFFFF ]; }
window_until "$within" coach_mark_shown && window_click 187 300
window_until "$within" coach_mark_gone || fail "video: the coach mark stays"
# Playing: the pause button's bars stand in its ring's middle (the play mark's triangle does not
# reach its left).
playing() { [ "$(window_colour_at 182 466)" = FFFFFF ]; }
window_until "$within" playing || fail "video: it does not play"

stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=

# Its end (eight seconds long): the play mark again, and the word that it cannot be played, as
# the player cannot fetch it again to stand ready at its start.
window_until 20 eval '! playing' || fail "video: it does not end"
unplayable_shown() { [ "$(window_colour_at 120 333)" = 595959 ]; }
window_until "$within" unplayable_shown || fail "video: its end says nothing"
for tap in 1 2; do
  window_until "$within" eval '! unplayable_shown' || fail "video: the word stays"
  window_click 187 466
  window_until "$within" unplayable_shown || fail "video: play $tap says nothing"
done

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window video service gone: all checks passed"
exit $((failures > 0))
