#!/usr/bin/env bash
# The voice assistant in a window, by clicks and keys: on the Charts tab, a song no service can
# play says so when its play button is tapped; the tab's microphone opens the listening sheet
# with its controls over the tab bar, and the question (heard before the tap, as a file read
# from the launch on is) gets its written answer on screen; the back key closes the sheet. A
# spoken question with the wake phrase, after the first launch's permission page, gets its
# answer and starts no music search. With the service gone, the microphone's question gets the
# message that the network cannot be reached. Skipped without Xvfb.
# window_voice_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"
local_client "$source"

bar_y=639
# The sheet's panel along the bottom, where the tab bar is drawn when nothing covers it.
sheet_over_bar() { [ "$(window_colour_at 300 652)" = "2E2E2E" ]; }
sheet_gone() { ! sheet_over_bar; }

window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/tests/fixtures/audio/speech.wav" \
  --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_step 295 "$bar_y"
window_road "charts" 'screen updated: VQUGenericWithMicrophonePageViewController'
# The microphone's coach mark on the first showing: its button closes it.
microphone_coach_mark() { [ "$(window_colour_at 187 535)" = "FB6134" ]; }
chart_uncovered() { [ "$(window_colour_at 300 180)" = "1A1A1A" ]; }
window_until "$within" microphone_coach_mark && window_click 187 560
window_until "$within" chart_uncovered || { echo "FAIL: charts: the coach mark stays"; failures=$((failures + 1)); }
# A chart song no service can play (its play button crossed out): a tap says it cannot be played,
# in a grey box over the page's middle that goes by itself.
unplayable_shown() { [ "$(window_colour_at 120 333)" = 595959 ]; }
window_click 81 239
window_until "$within" unplayable_shown || fail "charts: an unplayable song's play button says nothing"
window_until "$within" eval '! unplayable_shown' || fail "charts: the word that the song cannot be played stays"

# The back key closes the sheet, as its close button does.
window_step 347 40
window_road "voice button: the sheet" 'screen presented: QuilloListeningViewController'
window_until "$within" sheet_over_bar || { echo "FAIL: voice button: the sheet is under the tab bar"; failures=$((failures + 1)); }
window_key Escape
window_until "$within" sheet_gone || { echo "FAIL: back key: the sheet stays"; failures=$((failures + 1)); }
# Asked again, and left to listen: the written answer.
window_step 347 40
window_road "voice button again: the sheet" 'screen presented: QuilloListeningViewController'
window_road "voice button: the written answer" 'screen presented: VQUWrittenResponseViewController "Sunny, 21 degrees"'
window_close
check "close: exit code" 0 "$window_exit"

# The wake phrase and a question, on a new home: past the permission page the answer comes, and
# no music search is made.
rm -rf "$VARNELLO_HOME"; export VARNELLO_HOME=$(mktemp -d)
history_before=$("$varnello" history --json 2>/dev/null)
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/tests/fixtures/audio/wake-question.flac" \
  --trace-screens
window_pass_permissions "$within"
window_wait_for 'screen presented: VQUWrittenResponseViewController "Sunny, 21 degrees"' "$within" ||
  { echo "FAIL: wake phrase: no answer; the program said:"; tail -n 20 "$window_log"; failures=$((failures + 1)); }
check "wake phrase: no music search" "No searches." "$("$varnello" history 2>&1)"
if grep -Eq 'VQUOMRListeningViewController|VQUTrackPageViewController' "$window_log"; then
  echo "FAIL: wake phrase: a music search started"; failures=$((failures + 1))
fi
window_close
check "wake phrase: close: exit code" 0 "$window_exit"
# Closed: no search was made meanwhile, neither found nor kept to send again.
check "wake phrase: the history as it was" "$history_before" "$("$varnello" history --json 2>/dev/null)"

# The service gone: the microphone's question cannot be sent, and the app says the network
# cannot be reached, in a message that goes by itself; no page opens.
rm -rf "$VARNELLO_HOME"; export VARNELLO_HOME=$(mktemp -d)
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/tests/fixtures/audio/speech.wav" \
  --trace-screens
window_pass_permissions "$within"
window_step 295 "$bar_y"
window_road "service gone: charts" 'screen updated: VQUGenericWithMicrophonePageViewController'
window_until "$within" microphone_coach_mark && window_click 187 560
window_until "$within" chart_uncovered || fail "service gone: the coach mark stays"
stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=
# The message's grey band across the chart's rows.
network_message_shown() { [ "$(window_colour_at 250 333)" = 636363 ]; }
window_step 347 40
window_road "service gone: the message" 'screen presented: VQUGenericMessageAlertViewController'
window_until "$within" network_message_shown || fail "service gone: no message that the network cannot be reached"
window_until "$within" eval '! network_message_shown && chart_uncovered' || fail "service gone: the message stays"
window_new_line 'screen pushed' && fail "service gone: a page opened"
window_close
check "service gone: close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window voice: all checks passed"
exit $((failures > 0))
