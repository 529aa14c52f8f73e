#!/usr/bin/env bash
# The History tab's roads in a window, by clicks and drags: "Your searches" (its title and
# chevron) opens the whole history; a search dragged to the left there shows its delete button,
# which removes it, from `history --json` at once and from the user's other device at its next
# sync, and the emptied page shows its placeholder; pulled down, the list follows the finger and
# springs back, opening nothing; the location question over it holds the page
# until answered; a search opened from it is popped by the back key; the back arrow in the title bar of each page pushed from the tab (the whole history, the
# playlists) takes it back. Each screen reached is drawn (not blank). Skipped without Xvfb.
# window_history_roads_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
other=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
music_library "$source" "$VARNELLO_HOME/Music"
source "$source/tests/scripts/window_session.sh"
trap 'window_cleanup; rm -rf "$VARNELLO_HOME" "$other"' EXIT

window_display
window_service "$service"

# One user on two devices: a search made on this one reaches the other by sync.
on() { VARNELLO_HOME=$1 "$varnello" --service "127.0.0.1:$window_service_port" "${@:2}"; }
login() { printf 'listen-closely\n' | on "$1" account login alice@example.com --password-stdin >/dev/null 2>&1; }
on "$VARNELLO_HOME" recognize "$source/resources/samples/melody.wav" >/dev/null 2>&1
login "$VARNELLO_HOME"; check "this device signs in" 0 "$?"
on "$VARNELLO_HOME" sync >/dev/null 2>&1; check "this device syncs" 0 "$?"
login "$other"; check "the other device signs in" 0 "$?"
on "$other" sync >/dev/null 2>&1
contains "the other device has the search" "Harbour Lights" "$(on "$other" history 2>/dev/null)"

# Points of the 375 x 667 screen: the tab bar along the bottom; the back arrow's point at the
# left of the title bar (the tab's own page has no bar: its first card is drawn there).
bar_y=639 arrow_x=22 arrow_y=42
arrow_shown() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = F89F1E ]; }
tab_page_back() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = 222222 ]; }
# back_by_arrow NAME: the page shows the arrow; a click on it brings the tab's page back.
back_by_arrow() {
  if ! window_until "$within" arrow_shown; then
    echo "FAIL: $1: no back arrow in the title bar"; failures=$((failures + 1)); return
  fi
  window_click "$arrow_x" "$arrow_y"
  window_until "$within" tab_page_back || { echo "FAIL: $1: the back arrow did not take it back"; failures=$((failures + 1)); }
}

window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

window_step 79 "$bar_y"
window_road "history" 'screen updated: VQUGenericNoTitlePageViewController "History"'
window_step 100 116
window_road "your searches: the whole history" 'screen pushed: ProfileViewControllerNew'
# Its first showing asks for the location over the list: the question holds the page (a click on
# the search under it opens nothing, the back key leaves the page where it is); "Not now" closes it.
prescreen_in() { [ "$(window_colour_at 100 413)" = F89F1E ]; }
# The whole history's tab strip, its searches tab underlined.
whole_history_in() { [ "$(window_colour_at 90 106)" = FB9A34 ]; }
if window_wait_next 'screen presented: PermissionPrescreenAlertViewController' "$within" && window_until "$within" prescreen_in; then
  window_mark
  window_click 200 188
  window_key Escape
  window_click 187 447
  window_until "$within" eval '! prescreen_in' || { echo "FAIL: the location question stays"; failures=$((failures + 1)); }
  window_new_line 'screen pushed' && { echo "FAIL: a click under the location question opened the search"; failures=$((failures + 1)); }
  whole_history_in || { echo "FAIL: the back key went past the location question"; failures=$((failures + 1)); }
else
  echo "FAIL: the location question is not shown"; failures=$((failures + 1))
fi
# Pulled down from a search's row, the short list follows the finger by half (its tab strip's
# underline 90 points lower) to sync it, opens nothing, and springs back once let go.
pulled_in() { [ "$(window_colour_at 90 196)" = FB9A34 ]; }
window_mark
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 200)" "$(window_pixel 188)" mousedown 1 \
  mousemove --window "$window_id" "$(window_pixel 200)" "$(window_pixel 248)" \
  mousemove --window "$window_id" "$(window_pixel 200)" "$(window_pixel 308)" \
  mousemove --window "$window_id" "$(window_pixel 200)" "$(window_pixel 368)"
window_until "$within" pulled_in || fail "pull: the list does not follow the finger down"
xdotool mouseup 1
window_until "$within" whole_history_in || fail "pull: the list does not spring back"
window_new_line 'screen pushed' && fail "pull: it opened the search under the finger"
# A search opened from it: the back key returns to the whole history.
window_step 200 188
window_road "the search, from the whole history" 'screen pushed: VQUTrackPageViewController'
window_until "$within" eval '! whole_history_in'
window_key Escape
window_until "$within" whole_history_in || { echo "FAIL: the back key did not pop the search's page"; failures=$((failures + 1)); }
back_by_arrow "the whole history"
window_step 150 253
window_road "the playlists" 'screen updated: VQUGenericPageViewController "Playlists"'
back_by_arrow "the playlists"
window_step 340 116
window_road "your searches' chevron: the whole history" 'screen pushed: ProfileViewControllerNew'

# The search's row (under the tab strip and the day's header): dragged down or up, on a list too
# short to scroll, it is not opened; dragged to the left, its delete button comes in at its right
# end, grey; the row stays (it is not opened either).
row_y=188
delete_shown() { [ "$(window_colour_at 300 "$row_y")" = 333333 ]; }
window_mark
window_drag 200 "$row_y" 200 $((row_y + 60))
window_drag 200 "$row_y" 200 $((row_y - 40))
window_drag 300 "$row_y" 100 "$row_y"
window_until "$within" delete_shown || { echo "FAIL: swipe: no delete button"; failures=$((failures + 1)); }
window_screenshot "$window_shot"
[ "$(window_colours "$window_shot")" -gt 16 ] || { echo "FAIL: swipe: a blank window"; failures=$((failures + 1)); }
window_new_line 'screen pushed' && { echo "FAIL: a drag down, up or to the left opened the search"; failures=$((failures + 1)); }
window_click 333 "$row_y"
history_empty() { [ "$(on "$VARNELLO_HOME" history --json 2>/dev/null)" = "[]" ]; }
window_until "$within" history_empty || { echo "FAIL: delete: the search is still in the history"; failures=$((failures + 1)); }
# The emptied page says so ("No searches yet" and the line under it), with no row below them.
band_colours() { window_import -crop "$(window_pixel 375)x$(window_pixel "$2")+0+$(window_pixel "$1")" -format '%k' info:; }
placeholder_shown() { [ "$(band_colours 152 16)" -gt 16 ] && [ "$(band_colours 180 16)" -gt 16 ] && [ "$(band_colours 230 100)" -eq 1 ]; }
window_until "$within" placeholder_shown || { echo "FAIL: delete: the emptied page shows no placeholder"; failures=$((failures + 1)); }
back_by_arrow "the whole history, emptied"

window_close
check "close: exit code" 0 "$window_exit"

on "$VARNELLO_HOME" sync >/dev/null 2>&1; check "this device syncs the removal" 0 "$?"
on "$other" sync >/dev/null 2>&1; check "the other device syncs" 0 "$?"
check "the other device no longer has the search" "[]" "$(on "$other" history --json 2>/dev/null)"

[ "$failures" -eq 0 ] && echo "window history roads: all checks passed"
exit $((failures > 0))
