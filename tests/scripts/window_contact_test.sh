#!/usr/bin/env bash
# The contact form in a window, as a user fills it in: Settings' "Contact us" opens it with Send
# greyed; a typed address and a chosen subject leave it greyed; the message typed and its editing
# ended (Return) turn it on; a click on Send posts the form signed to the local service, whose success shows
# the thank-you toast and closes the form. Skipped without Xvfb.
# window_contact_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"
# The form signs with the local service's test client, given in the environment.
local_client "$source"

window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_road "home" 'screen updated: VQUHomePageViewController'

# Settings scrolled to its end: "Contact us" is the About section's last row.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 40 --delay 20 5
# The history header's dark band under the contact row, once the list has come to its end.
at_end() { [ "$(window_colour_at 200 401)" = "191919" ] && [ "$(window_colour_at 200 363)" = "333333" ]; }
window_until "$within" at_end || fail "settings: not scrolled to its end"
window_step 60 363
window_road "contact us" 'screen presented: PreferencesFeedbackFormTableViewController "Contact us"'

# Send's letters: dim grey while off, light grey while on.
send_on() { [ "$(window_colour_at 338 42)" = "999999" ]; }
send_off() { [ "$(window_colour_at 338 42)" = "4E4E4E" ]; }
window_until "$within" send_off || fail "contact us: Send is not greyed on a blank form"
window_click 187 204
window_type "me@example.org"
window_step 187 284
window_road "subject" 'screen presented: VQUSubjectSelectionViewController'
window_step 100 572 # "General feedback"
# The sheet's dimmed backdrop gone: the form's own grey at its edge.
sheet_closed() { [ "$(window_colour_at 5 660)" = "222222" ]; }
window_until "$within" sheet_closed || fail "subject: the sheet did not close"
send_off || fail "contact us: Send is on before any message"
window_click 187 400
window_type "The app found the wrong song twice yesterday while the radio played in the kitchen."
window_key Return
window_until "$within" send_on || fail "contact us: Send stays greyed with a valid address, subject and message"
window_screenshot "$window_folder/filled.png"

# Send: the service takes the signed form and the toast thanks the user; the form then closes.
window_mark
window_click 338 42
sent() { grep -rqs --include='*.txt' 'Feedback form: Successful submission' "$VARNELLO_HOME"; }
window_until "$within" sent || fail "send: the service did not take the form"
form_closed() { [ "$(window_colour_at 200 363)" = "333333" ] && [ "$(window_colour_at 200 401)" = "191919" ]; }
window_until "$within" form_closed || fail "send: the form did not close after its toast"
grep -q 'Feedback form error' -r --include='*.txt' "$VARNELLO_HOME" && fail "send: a failure was logged"

window_close
check "window: closed cleanly" 0 "$window_exit"
[ "$failures" -eq 0 ] && echo "window contact: all checks passed"
exit $((failures > 0))
