#!/usr/bin/env bash
# Gestures from the mouse in a window: the store country's picker (Settings, Advanced) turns by
# the wheel and by a drag, and keeps a country past its first rows once Done is clicked; the
# listen button held down listens before it is let go; the preview's mini player dragged upwards
# opens the full-screen player within 2 s, and once a click has closed its first coach marks, a
# drag down from the player's top closes it.
# Skipped without Xvfb.
# window_gestures_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

wheel_down() { # wheel_down X Y STEPS: wheel notches towards the end of what is under X,Y
  window_touchable
  xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")"
  local i
  for ((i = 0; i < $3; i++)); do xdotool click --window "$window_id" 5; done
}
# A press at X,Y moved by DY points in four even steps (a finger's drag, not a jump), released.
drag_by() { # drag_by X Y DY
  window_touchable
  local args=(mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")" mousedown 1) i
  for i in 1 2 3 4; do
    args+=(mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$(awk -v y="$2" -v d="$3" -v i="$i" 'BEGIN { print y + d * i / 4 }')")")
  done
  xdotool "${args[@]}" mouseup 1
}
# The store country the settings keep (none before a choice).
store_country() {
  plistutil -i "$VARNELLO_HOME/Library/Preferences/Varnello.plist" -f xml 2>/dev/null |
    grep -A1 '<key>itms_store_override</key>' | sed -n 's/.*<string>\(.*\)<\/string>.*/\1/p'
}
store_country_is() { [ "$(store_country)" = "$1" ]; }

window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController'

# Settings, scrolled to Advanced; its store country opens the picker sheet from the bottom (its
# toolbar drawn), on its first row.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
wheel_down 187 400 12
advanced_shown() { [ "$(window_colour_at 200 237)" = "333333" ]; }
window_until "$within" advanced_shown || fail "settings: not scrolled to Advanced"
window_step 60 237
window_road "advanced" 'screen pushed: PreferencesAdvancedViewController'
window_click 330 179
picker_shown() { [ "$(window_colour_at 100 429)" = "3A3A3A" ]; }
window_until "$within" picker_shown || fail "store country: no picker"
# Four notches down: Default, Argentina, Australia, Austria, then Belgium.
wheel_down 187 560 4
window_until "$within" store_country_is BE || fail "picker: four wheel notches did not choose Belgium (chose '$(store_country)')"
# Dragged up by three rows (96 points): Brazil, Canada, then Chile.
drag_by 187 560 -96
window_until "$within" store_country_is CL || fail "picker: a drag by three rows did not choose Chile (chose '$(store_country)')"
window_screenshot "$window_folder/picker.png"
window_click 330 429
window_until "$within" eval '! picker_shown' || fail "picker: Done did not close it"
store_country_is CL || fail "picker: Done lost the choice"
window_key Escape
window_key Escape

# The listen button held: it listens while still held; letting go is no tap (which would take
# the page away) and starts no second search.
window_mark
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 639)" mousedown 1
window_road "listen: held" 'screen pushed: VQUTrackPageViewController'
xdotool mouseup 1
# The found track's preview in the mini player; its coach mark's "Try it now" closes it.
track_page_uncovered() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_uncovered || fail "listen: the track page is not drawn"
window_play_preview
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
window_until "$within" mini_player_coach_mark || fail "play: no mini player"
window_click 77 181
window_until "$within" track_page_uncovered || fail "play: the coach mark stays"
# Dragged upwards from the mini player (bottom right, above the tab bar).
window_mark
drag_by 300 545 -80
if window_wait_next 'screen presented: VarnelloPlayerFullScreenViewController' 2; then
  window_screenshot "$window_folder/full-screen.png"
  # Its first showing's coach marks close by a click beside their holes, which goes no further;
  # then a drag down from its top closes it.
  player_covers() { ! track_page_uncovered; }
  window_until "$within" player_covers || fail "full-screen player: not drawn over the page"
  # The orange line from the queue button to its text.
  coach_marks_up() { [ "$(window_colour_at 264 75)" = BE4A28 ]; }
  window_until "$within" coach_marks_up || fail "full-screen player: no coach marks"
  window_click 100 300
  window_until "$within" eval '! coach_marks_up' || fail "full-screen player: a click did not close its coach marks"
  player_covers || fail "full-screen player: the click that closed its coach marks closed it"
  drag_by 187 30 100
  window_until "$within" track_page_uncovered || fail "full-screen player: a drag down from its top did not close it"
else
  fail "mini player dragged upwards: no full-screen player within 2 s"
fi

[ "$(grep -c 'screen pushed: VQUTrackPageViewController' "$window_log")" -eq 1 ] || fail "listen: held, it found more than once"

window_close
check "window: closed cleanly" 0 "$window_exit"
exit $((failures > 0))
