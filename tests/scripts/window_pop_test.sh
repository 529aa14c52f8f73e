#!/usr/bin/env bash
# The item page's pop by a drag from the window's left edge (the mouse stands in for the finger):
# on the track page that listening opens, a press at the edge dragged a third of the way across
# and held shows the home page coming in at the left under its own bar; let go there, the track
# page slides back with its own bar; dragged two thirds across and let go, it leaves and the home
# page is back. Each shown state is drawn (not blank). Skipped without Xvfb.
# window_pop_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

shot=$VARNELLO_HOME/window.png
drawn() { # drawn NAME: the window shows a drawn screen
  window_screenshot "$shot"
  local colours; colours=$(window_colours "$shot")
  [ "${colours:-0}" -gt 16 ] || { echo "FAIL: $1: a blank window ($colours colours)"; failures=$((failures + 1)); }
}
# press X Y / move X Y / release: the mouse button held down while the pointer moves, at about
# 400 points a second between moves (a slow drag: the distance decides, not a flick).
press() { window_touchable; xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")" mousedown 1; }
move() { sleep 0.1; xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")"; }
release() { xdotool mouseup 1; }

# Points of the 375 x 667 screen: the listen button in the tab bar; a point that the home page
# draws in its account card and the track page in its header picture, and their colours there
# and in their bars, right of the home bar's magnifying glass (fixed: a sample taken as a page
# comes in may be a frame of its slide).
bar_y=639 x=60 y=150 bar_x=70
home=4C9E50 home_bar=2E2E2E track=214170 track_bar=0F1E3D
window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { echo "FAIL: home: not shown"; exit 1; }
home_shown() { [ "$(window_colour_at "$x" "$y")" = "$home" ] && [ "$(window_colour_at "$bar_x" 42)" = "$home_bar" ]; }
window_until "$within" home_shown || { echo "FAIL: home: not drawn"; exit 1; }
window_click 187 "$bar_y"
window_wait_for 'screen pushed: VQUTrackPageViewController' "$within" || { echo "FAIL: listen: no track page"; exit 1; }
track_shown() { [ "$(window_colour_at "$x" "$y")" = "$track" ]; }
window_until "$within" track_shown || { echo "FAIL: listen: the track page is not drawn"; exit 1; }
window_wait_for 'screen updated: VQUTrackPageViewController' "$within"
track_bar_shown() { [ "$(window_colour_at "$bar_x" 42)" = "$track_bar" ]; }
window_until "$within" track_bar_shown || { echo "FAIL: the track page does not draw its own bar"; failures=$((failures + 1)); }

# A third of the way, held: the home page at the left, its bar across the top.
press 2 330; move 40 330; move 80 330; move 120 330
below_shown() { [ "$(window_colour_at "$x" "$y")" != "$track" ] && [ "$(window_colour_at "$bar_x" 42)" = "$home_bar" ]; }
window_until "$within" below_shown || { echo "FAIL: dragging: the home page does not come in at the left"; failures=$((failures + 1)); }
drawn "dragging"
# Let go there: the track page comes back, with its own bar.
release
track_back() { [ "$(window_colour_at "$x" "$y")" = "$track" ] && [ "$(window_colour_at "$bar_x" 42)" = "$track_bar" ]; }
window_until "$within" track_back || { echo "FAIL: let go short: the track page did not come back"; failures=$((failures + 1)); }
drawn "let go short"

# Two thirds of the way and let go: the home page is back.
press 2 330; move 60 330; move 150 330; move 250 330; release
window_until "$within" home_shown || { echo "FAIL: let go far: the home page is not back"; failures=$((failures + 1)); }
drawn "popped"
# The home page takes clicks again: its search opens.
window_mark; window_click 187 95
window_wait_next 'screen presented: VQULegacyTextSearchViewController' "$within" ||
  { echo "FAIL: popped: the home page does not take clicks"; failures=$((failures + 1)); }

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window pop: all checks passed"
exit $((failures > 0))
