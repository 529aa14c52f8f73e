#!/usr/bin/env bash
# Listening in a window, by clicks: the listen button shows the listening screen at once and the
# found track's page follows the service's early answer; with the service gone the screen says
# the server cannot be reached, the search is kept to send again and the History tab still lists
# the stored search from the local store; without a microphone the screen says so, and with the
# microphone refused the tap tells how to switch it on; neither makes a search, and each tap counts
# though the program is still busy with its launch when it comes. A launch listens by itself only
# once the user has turned listening at launch on. Skipped without Xvfb.
# window_listening_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

# A sanitized program runs several times slower: its time limits stretch by as much.
stretch=1
[ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && stretch=3
bar_y=639
close_x=341 close_y=50
# window_within LIMIT PATTERN WHAT: the line comes after the mark within LIMIT (times the stretch)
# seconds of the mark, else a failure naming WHAT and the time it took.
window_within() {
  local limit; limit=$(awk -v l="$1" -v s="$stretch" 'BEGIN { print l * s }')
  local started=$EPOCHREALTIME
  if ! window_wait_next "$2" "$within"; then
    echo "FAIL: $3: not shown within $within s; the program said:"; tail -n 20 "$window_log"
    failures=$((failures + 1)); return 1
  fi
  local took; took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  if awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t > l) }'; then
    echo "FAIL: $3: shown after $took s (at most $limit s)"; failures=$((failures + 1)); return 1
  fi
}
# The listening screen's plain background along its bottom, where no page has that grey.
listening_screen_gone() { [ "$(window_colour_at 20 560)" != "222222" ]; }
drawn() {
  window_screenshot "$window_shot"
  local colours; colours=$(window_colours "$window_shot")
  [ "${colours:-0}" -gt 16 ] || { echo "FAIL: $1: a blank window ($colours colours)"; failures=$((failures + 1)); }
}

window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" \
  --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

# The tap: the listening screen in the same breath; the service answers from the first second
# of audio, so the page comes well before the 4 s sample has been heard (2 s after it at most).
window_step 187 "$bar_y"
window_within 0.5 'screen presented: VQUOMRListeningViewController "Listening…"' "listen: the listening screen"
window_within 6 'screen pushed: VQUTrackPageViewController' "listen: the track page"
# The answer closed the listening screen: the page is what shows.
track_page_uncovered() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_uncovered || { echo "FAIL: listen: the track page is not what shows"; failures=$((failures + 1)); }
contains "listen: the found track in the history" "Harbour Lights - The Lanterns" "$("$varnello" history 2>/dev/null)"

# The service gone: back on the home page a tap says so within a few seconds, and closing the
# screen keeps what was heard as a pending search.
window_key Escape
home_shown() { [ "$(window_colour_at 46 100)" != "1A345E" ]; }
window_until "$within" home_shown
stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=
window_step 187 "$bar_y"
if window_within 5 'screen updated: VQUOMRListeningViewController "No internet connection"' "no service: the message"; then
  drawn "no service: the message"
fi
window_mark
window_click "$close_x" "$close_y"
pending_kept() { [[ $("$varnello" pending 2>/dev/null) == *"Unsent Search"* ]]; }
window_until "$within" pending_kept || { echo "FAIL: no service: the search was not kept"; failures=$((failures + 1)); }
# History from the local store: the card of the stored search drawn, not an empty page.
window_step 79 "$bar_y"
window_road "no service: history" 'screen tab selected \(History\): '
search_row_drawn() { [ "$(window_colour_at 200 110)" != "$(window_colour_at 200 400)" ]; }
window_until "$within" search_row_drawn || { echo "FAIL: no service: History shows no stored search"; failures=$((failures + 1)); }
window_close
check "close: exit code" 0 "$window_exit"

# No microphone at all (no input file, and no sound device here): the screen says so, no search.
if [ "$("$varnello" devices 2>/dev/null)" = "No sound devices." ]; then
  window_service "$service"
  window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
  window_wait_for 'screen updated: VQUHomePageViewController' "$within"
  before=$("$varnello" history 2>/dev/null | wc -l)
  window_mark
  window_busy_click 187 "$bar_y"
  window_within 0.5 'screen presented: VQUOMRListeningViewController "The microphone is off"' "no microphone: the screen"
  drawn "no microphone: the screen"
  check "no microphone: no search made" "$before" "$("$varnello" history 2>/dev/null | wc -l)"
  window_click "$close_x" "$close_y"
  window_until "$within" listening_screen_gone ||
    { echo "FAIL: no microphone: the close button left the screen"; failures=$((failures + 1)); }
  window_close
  check "no microphone: close: exit code" 0 "$window_exit"
fi

# The microphone refused: the tap tells how to switch it on, and no search is made.
[ -n "$window_service_pid" ] || window_service "$service"
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" \
  --microphone denied --trace-screens
window_wait_for 'screen updated: VQUHomePageViewController' "$within"
before=$("$varnello" history 2>/dev/null | wc -l)
window_mark
window_busy_click 187 "$bar_y"
window_road "microphone refused: the steps" 'screen presented: VQUMicrophonePermissionRequestViewController'
check "microphone refused: no search made" "$before" "$("$varnello" history 2>/dev/null | wc -l)"
window_close
check "microphone refused: close: exit code" 0 "$window_exit"

# Listening at launch: off by default, so the launch above listened only after a tap. Turned on
# in the search settings, the next launch listens by itself and the found track's page follows.
rm -rf "$VARNELLO_HOME"; export VARNELLO_HOME=$(mktemp -d)
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" \
  --trace-screens
window_pass_permissions "$within"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"
window_step 150 515
window_road "listen at launch: the settings" 'screen pushed: PreferencesSettingsViewController'
# The search settings' row, a fixed scroll down the page.
for _ in 1 2 3 4 5 6 7 8; do xdotool mousemove --window "$window_id" 187 400 click 5; done
window_step 100 353
window_road "listen at launch: the search settings" 'screen pushed: PreferencesSearchSettingsViewController'
launch_switch_on() { [ "$(window_colour_at 325 231)" = "F89F1E" ]; }
launch_switch_on && echo "FAIL: listen at launch: on before the user turned it on" && failures=$((failures + 1))
window_click 340 231
window_until "$within" launch_switch_on || { echo "FAIL: listen at launch: the switch did not turn on"; failures=$((failures + 1)); }
if grep -q 'VQUOMRListeningViewController' "$window_log"; then
  echo "FAIL: listen at launch: a launch with the setting off listened"; failures=$((failures + 1))
fi
window_close
check "listen at launch: close: exit code" 0 "$window_exit"
# The new launch's log starts empty: every line of it counts, the first ones included.
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" \
  --trace-screens
window_within 6 'screen presented: VQUOMRListeningViewController "Listening…"' "listen at launch: the listening screen"
window_within 6 'screen pushed: VQUTrackPageViewController' "listen at launch: the track page"
window_close
check "listen at launch: again: close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window listening: all checks passed"
exit $((failures > 0))
