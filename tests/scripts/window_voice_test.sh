#!/usr/bin/env bash
# The voice assistant in a window, by clicks and keys: on the Charts tab, a song no service can
# play says so when its play button is tapped, and the voice tips' "More things to say" opens the
# page of what to ask; the tab's microphone opens the listening sheet with its controls over the
# tab bar, and the question (heard before the tap, as a file read from the launch on is) gets its
# written answer on screen, whose Edit button edits the question; the back key closes the sheet.
# A spoken question with the wake phrase, after the first launch's permission page, gets its
# answer and starts no music search. A tip's example, tapped, is asked as typed and opens the
# song's page with its written answer. With the service gone, the microphone's question gets the
# message that the network cannot be reached; with the service failing the question, the message
# that something went wrong; with the service answering with the sheet of what to ask, the sheet
# with the answer's examples, whose footer link opens the page of what to ask in sight. Skipped
# without Xvfb.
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
# The voice tips under the chart: their "More things to say" opens the page of what to ask, and
# the back key comes back to the chart. The wheel scrolls the tips up: the line over the link is
# drawn where the link is then.
more_things_line() { [ "$(window_colour_at 187 401)" = 919191 ]; }
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 6 5
window_until "$within" more_things_line || fail "charts: the voice tips do not scroll into view"
window_step 187 425
window_road "more things to say" 'screen updated: VQUGenericPageViewController "What can I say\?"'
help_page_shown() { [ "$(window_colour_at 300 300)" = 0E0E0F ]; }
window_until "$within" help_page_shown || fail "more things to say: the page of what to ask is not drawn"
window_key Escape
window_until "$within" eval '! help_page_shown && chart_uncovered' || fail "more things to say: the back key stays"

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
# The transcription's Edit button, under its text, edits it: the written answer makes way, over a
# black backdrop.
editing_shown() { [ "$(window_colour_at 100 450)" = 000000 ]; }
window_click 311 47
window_until "$within" editing_shown || fail "written answer: Edit does not edit the transcription"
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

# charts_on_new_home NAME: a first launch on a new home hearing the question, past the permission
# page and the microphone's coach mark, on the Charts tab.
charts_on_new_home() {
  rm -rf "$VARNELLO_HOME"; export VARNELLO_HOME=$(mktemp -d)
  window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/tests/fixtures/audio/speech.wav" \
    --trace-screens
  window_pass_permissions "$within"
  window_step 295 "$bar_y"
  window_road "$1: charts" 'screen updated: VQUGenericWithMicrophonePageViewController'
  window_until "$within" microphone_coach_mark && window_click 187 560
  window_until "$within" chart_uncovered || fail "$1: the coach mark stays"
}

# A tip's example ("Play some jazz", then "Play some rock") asks it as typed: the query's progress
# shows, and the answer opens the song's page with its written answer. The tips take turns (the
# last one has no link): the example is tapped until a tap asks.
charts_on_new_home "tip"
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 6 5
window_until "$within" more_things_line || fail "tip: the voice tips do not scroll into view"
window_mark
tip_asked() { window_new_line 'screen presented: VQUTaskProgressAlertViewController'; }
tap_tip() { tip_asked || { window_click 120 360; window_until 1 tip_asked; }; }
window_until "$within" tap_tip || fail "tip: a tap on its example asks nothing"
window_wait_next 'screen pushed: VQUTrackPageViewController' "$within" || fail "tip: the answer opens no song page"
window_wait_next 'screen presented: VQUWrittenResponseViewController "Playing Harbour Lights"' "$within" ||
  fail "tip: no written answer"
window_close
check "tip: close: exit code" 0 "$window_exit"

# The service gone: the microphone's question cannot be sent, and the app says the network
# cannot be reached, in a message that goes by itself; no page opens.
charts_on_new_home "service gone"
stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=
# The message's grey band across the chart's rows.
network_message_shown() { [ "$(window_colour_at 250 333)" = 636363 ]; }
window_step 347 40
window_road "service gone: the message" 'screen presented: VQUGenericMessageAlertViewController "Cannot reach the network"'
window_until "$within" network_message_shown || fail "service gone: no message that the network cannot be reached"
window_until "$within" eval '! network_message_shown && chart_uncovered' || fail "service gone: the message stays"
window_new_line 'screen pushed' && fail "service gone: a page opened"
window_close
check "service gone: close: exit code" 0 "$window_exit"

# The service there but failing the question: the app says something went wrong, not that the
# network cannot be reached, in the message that goes by itself; no page opens.
window_service "$service" --voice-answer error
charts_on_new_home "server error"
window_step 347 40
window_road "server error: the message" \
  'screen presented: VQUGenericMessageAlertViewController "Something went wrong. Please try again"'
window_until "$within" eval '! network_message_shown && chart_uncovered' || fail "server error: the message stays"
window_new_line 'screen pushed' && fail "server error: a page opened"
window_close
check "server error: close: exit code" 0 "$window_exit"

# The service answering with the sheet of what to ask, its lines the answer's data objects: the
# sheet shows them (the first example's button holds its text), and its close button closes it.
stop_job "$window_service_pid"
window_service "$service" --voice-answer suggested-content
charts_on_new_home "suggestions"
window_step 347 40
window_road "suggestions: the sheet" 'screen presented: VQUQuilloSuggestedContentViewController'
first_example_drawn() {
  window_screenshot "$window_folder/sheet.png" &&
    [ "$(convert "$window_folder/sheet.png" -crop "$(window_pixel 200)x$(window_pixel 30)+$(window_pixel 87)+$(window_pixel 348)" \
      -format %k info:)" -gt 100 ]
}
window_until "$within" first_example_drawn || fail "suggestions: the sheet shows no example"
window_click 343 31
window_until "$within" chart_uncovered || fail "suggestions: the close button leaves the sheet"
# Asked again: the sheet's "More things to ask" opens the page of what to ask over the chart, the
# sheet gone first.
window_step 347 40
window_road "suggestions again: the sheet" 'screen presented: VQUQuilloSuggestedContentViewController'
window_until "$within" first_example_drawn || fail "suggestions again: the sheet shows no example"
window_step 187 628
window_road "suggestions: more things to ask" 'screen updated: VQUGenericPageViewController "What can I say\?"'
window_until "$within" help_page_shown || fail "suggestions: the page of what to ask is not drawn over the sheet"
window_close
check "suggestions: close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window voice: all checks passed"
exit $((failures > 0))
