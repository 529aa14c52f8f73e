#!/usr/bin/env bash
# Touches, keys and the wheel in a window, as a user gives them: a double click on the first
# run's permission page starts no listening on the home under it; the found track's page scrolled
# to its end by five wheel steps (and by twenty) takes a click on its star where the star is
# drawn; Settings scrolled keeps its rows out of the status strip, and its "Clear history" asks
# in an alert drawn over the screen, Escape and its Cancel keep the history and its confirming
# button empties it; the music map's first-visit bubble lets the first touch through, a drag
# and a wheel notch move the map, a click on a marker opens its callout, the place search shows
# what is typed in its field; a window made wider shows the screen whole between black bars, and
# clicks land where its buttons are drawn. Skipped without Xvfb.
# window_touch_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
music_library "$source" "$VARNELLO_HOME/Music"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

# Points of the 375 x 667 screen.
bar_y=639
wheel_down() { # wheel_down X Y STEPS: wheel notches towards the end of what is under X,Y
  window_touchable
  xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")"
  local i
  for ((i = 0; i < $3; i++)); do xdotool click --window "$window_id" 5; done
}

window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" --trace-screens
check "window: opened" 0 $?
# A double click on the permission page's button: the page goes at the first click, and the
# second, given while it goes, never reaches the listen button of the home under it.
window_wait_for 'screen presented: VQUPermissionsAlertViewController' "$within" && window_until "$within" window_permissions_shown ||
  fail "permissions: the page is not shown"
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 610)" click --repeat 2 --delay 120 1
window_until "$within" eval '! window_permissions_shown' || { window_screenshot /tmp/h117_perm.png; fail "permissions: a double click on its button did not close the page"; }
window_touchable || fail "permissions: touches still held"
! grep -q 'screen presented: VQUOMRListeningViewController' "$window_log" ||
  fail "permissions: the double click's second click started a listening"
window_road "home" 'screen updated: VQUHomePageViewController'

# The track page: its header's night sky once it has slid in; scrolled to its end (135 points),
# the star drawn at 239 points.
window_step 187 "$bar_y"
window_road "listen" 'screen pushed: VQUTrackPageViewController'
track_page_in() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_in || fail "listen: the track page is not drawn"
wheel_down 187 400 5
# The play button's white ring, once the page has come to its end.
star_at_end() { [ "$(window_colour_at 187 216)" = "FFFFFF" ]; }
window_until "$within" star_at_end || fail "track page: not scrolled to its end by five wheel steps"
window_click 70 239
bookmarked() { "$varnello" bookmarks 2>/dev/null | grep -q "Harbour Lights"; }
window_until "$within" bookmarked || fail "track page scrolled by five steps: the star's click did not bookmark"
# Fifteen steps more stay at the end; the star, where it is drawn, takes the bookmark away.
wheel_down 187 400 15
window_click 70 239
window_until "$within" eval '! bookmarked' || fail "track page scrolled by twenty steps: the star's click did not take the bookmark away"
window_key Escape

# Settings, scrolled to its history rows: "Clear history" asks first.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
wheel_down 187 400 25
clear_row_shown() { [ "$(window_colour_at 200 481)" = "333333" ]; }
window_until "$within" clear_row_shown || fail "settings: not scrolled to its history rows"
# The rows scrolled up under the title bar never show in the status strip above it: the strip
# keeps the bar's colour.
bar_colour=$(window_colour_at 300 30)
for x in 12 187 360; do
  [ "$(window_colour_at "$x" 10)" = "$bar_colour" ] || fail "settings scrolled: the status strip at $x is not the bar's colour"
done
has_history() { [ "$("$varnello" history --json 2>/dev/null)" != "[]" ]; }
has_history || fail "history: the track found is not in it"
window_step 60 481
window_road "settings: clear history asks" 'screen presented: UIAlertController "Clear history\?"'
# The screen dimmed around the alert's panel; the panel lighter than the dimmed rows.
dimmed() { [ "$(window_colour_at 200 481)" != "333333" ]; }
window_until "$within" dimmed || fail "clear history: the screen is not dimmed behind the alert"
# Cancelled by the back key, then by the alert's Cancel (the left of its two buttons): kept.
for way in Escape Cancel; do
  if [ "$way" = Escape ]; then window_key Escape; else window_click 120 374; fi
  window_until "$within" clear_row_shown || fail "clear history: $way did not close the alert"
  has_history || fail "clear history: $way emptied the history"
  window_step 60 481
  window_road "settings: clear history asks again" 'screen presented: UIAlertController "Clear history\?"'
  window_until "$within" dimmed
  has_history || fail "clear history: the history went after $way"
done
window_click 255 374 # the alert's confirming button, the right of its two
emptied() { [ "$("$varnello" history --json 2>/dev/null)" = "[]" ]; }
window_until "$within" emptied || fail "clear history: its confirming button did not empty the history"
window_until "$within" clear_row_shown || fail "clear history: the alert stays after its button"

window_key Escape

# The music map: a drag, then a wheel notch, each changes what is drawn; the marker over Europe
# opens its callout (a white box above it).
window_step 150 453
window_road "music map" 'screen pushed: MapViewController'
map_before=$window_folder/map-before.png map_after=$window_folder/map-after.png
changed() { window_screenshot "$map_after" && [ "$(compare -metric AE "$map_before" "$map_after" null: 2>&1 | cut -d' ' -f1)" -gt 2000 ]; }
map_in() { [ "$(window_colour_at 187 560)" != "" ] && window_screenshot "$map_before"; }
window_until "$within" map_in
window_drag 187 350 267 420
window_until "$within" changed || fail "map: a drag did not move it"
window_screenshot "$map_before"
wheel_up() { window_touchable; xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 350)" click --window "$window_id" 4; }
wheel_up
window_until "$within" changed || fail "map: a wheel notch did not zoom it"
window_key Escape
window_step 150 453
window_road "music map again" 'screen pushed: MapViewController'
callout_shown() { [ "$(window_colour_at 100 262)" = "FFFFFF" ]; }
callout_shown && fail "map: a callout before any click"
window_click 45 300
window_until "$within" callout_shown || fail "map: a click on the marker did not open its callout"
# The title bar's magnifying glass: the place search's field, dark as its bar, shows what is typed
# in it (its white text once fell on a white field and could not be seen).
window_click 311 42
field_dark() { [ "$(window_colour_at 200 42)" = 404040 ]; }
window_until "$within" field_dark || fail "map: the place search's field is not drawn dark"
window_type "Paris"
typed_shown() {
  window_import -crop "$(window_pixel 40)x$(window_pixel 16)+$(window_pixel 22)+$(window_pixel 34)" "$window_folder/typed.png" &&
    [ "$(window_colours "$window_folder/typed.png")" -gt 4 ]
}
window_until "$within" typed_shown || fail "map: the place typed in the search is not shown"
# ... clear of the field's rounded left edge (it began on the edge itself).
window_import -crop "$(window_pixel 6)x$(window_pixel 16)+$(window_pixel 17)+$(window_pixel 34)" "$window_folder/edge.png"
[ "$(window_colours "$window_folder/edge.png")" = 1 ] || fail "map: the place typed in the search touches the field's edge"
window_click 333 42

window_key Escape

# Twice as wide: the screen keeps its size in the middle, 187.5 points of black each side; the
# History tab is clicked where it is drawn.
xdotool windowsize "$window_id" "$(window_pixel 750)" "$(window_pixel 667)"
bars_drawn() { [ "$(window_colour_at 100 300)" = "000000" ] && [ "$(window_colour_at 650 300)" = "000000" ]; }
window_until "$within" bars_drawn || fail "resize: the screen is not shown whole between bars"
window_step "$(awk 'BEGIN { print 187.5 + 79 }')" "$bar_y"
window_road "resized: the History tab" 'screen tab selected \(History\): '

window_close
check "window: closed cleanly" 0 "$window_exit"
exit $((failures > 0))
