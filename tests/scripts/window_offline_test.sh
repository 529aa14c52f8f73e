#!/usr/bin/env bash
# The service gone from the first search on, in a window, by clicks: the search is kept to send
# again; the History tab leads to the whole history, where the search waits; the Home tab's page
# says in a toast that the network cannot be reached, its account card still offering the
# sign-up; the Charts tab says so and offers to ask again instead of an empty page (a Retry that
# fails again says so in a toast too), and fills in by itself once the service is back; the
# waiting search, sent again, joins the history. Skipped without Xvfb.
# window_offline_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
# A port of its own for the service that comes back later; nothing listens there until then.
window_service "$service"
port=$window_service_port
stop_job "$window_service_pid" && wait "$window_service_pid" 2>/dev/null
window_service_pid=

bar_y=639
drawn() {
  window_screenshot "$window_shot"
  local colours; colours=$(window_colours "$window_shot")
  [ "${colours:-0}" -gt 16 ] || { echo "FAIL: $1: a blank window ($colours colours)"; failures=$((failures + 1)); }
}

window_start "$varnello" --service "127.0.0.1:$port" --input-file "$source/resources/samples/melody.wav" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"

# The first search cannot be sent: the listening screen says so, and closing it keeps the search.
window_step 187 "$bar_y"
window_road "listen: no service" 'screen updated: VQUOMRListeningViewController "No internet connection"'
window_mark
window_click 341 50
pending_kept() { [[ $("$varnello" pending 2>/dev/null) == *"Unsent Search"* ]]; }
window_until "$within" pending_kept || fail "listen: the search was not kept"

# History from the local store: a card that opens the whole history, where the search waits.
window_step 60 "$bar_y"
window_road "history: the tab" 'screen tab selected \(History\): '
all_searches_drawn() { [ "$(window_colour_at 30 35)" != "$(window_colour_at 30 400)" ]; }
window_until "$within" all_searches_drawn || fail "history: nothing drawn on the tab's page"
window_step 187 35
window_road "history: the whole history" 'screen pushed: ProfileViewControllerNew'
# The first showing asks about the location over the list: not now.
window_wait_next 'screen presented: PermissionPrescreenAlertViewController' "$within" && window_click 187 447
pending_row_drawn() { [ "$(window_colour_at 200 176)" != "$(window_colour_at 200 400)" ]; }
window_until "$within" pending_row_drawn || fail "history: the waiting search is not listed"

# Home: the page the app ships, with the toast that says the network cannot be reached (under
# the title bar) instead of a page that waits in silence.
toast_at() { [ "$(window_colour_at 187 "$1")" = F4511E ]; }
window_step 187 "$bar_y"
window_road "home: no service" 'screen tab selected \(Home\): '
window_until "$within" toast_at 75 || fail "home: no word that the network cannot be reached"
# Its account card offers the sign-up in words of its own (it was an empty box): the button.
account_offered() { [ "$(window_colour_at 40 310)" = FB9A34 ]; }
window_until "$within" account_offered || fail "home: the account card offers nothing"

# Charts: what is missing and a way to ask again, never an empty page.
window_step 295 "$bar_y"
window_road "charts: no service" 'screen tab selected \(Play\): '
retry_shown() { [ "$(window_colour_at 135 295)" = "F89F1E" ]; }
window_until "$within" retry_shown || fail "charts: no word that the network cannot be reached"
# Asked again while the service is still gone: the toast says it failed again, and the word stays.
window_until "$within" eval '! toast_at 10' || fail "charts: the first failure's toast stays"
window_click 135 295
window_until "$within" toast_at 10 || fail "charts: asking again says nothing"
window_until "$within" retry_shown || fail "charts: asking again lost the word"
! grep -q 'screen updated: VQUGenericWithMicrophonePageViewController' "$window_log" ||
  fail "charts: a page shown without a service"

# The service back on its port: the page fills in with no tap.
window_mark
: >"$window_folder/service-back.log"
"$service" --port "$port" --answer-timing early >"$window_folder/service-back.log" 2>&1 &
window_service_pid=$!
service_port "$window_folder/service-back.log" >/dev/null || fail "the service did not come back"
window_road "charts: the service back" 'screen updated: VQUGenericWithMicrophonePageViewController'
retry_gone() { ! retry_shown; }
window_until "$within" retry_gone || fail "charts: the word stays over the page"
drawn "charts: the service back"

# The waiting search, sent again from the whole history, joins it.
window_step 60 "$bar_y"
window_road "history again: the tab" 'screen tab selected \(History\): '
window_until "$within" all_searches_drawn || fail "history again: nothing drawn on the tab's page"
window_step 187 35
window_road "history again: the whole history" 'screen pushed: ProfileViewControllerNew'
window_until "$within" pending_row_drawn || fail "history again: the waiting search is not listed"
window_click 200 176
# One read of the history: the found track in it and the waiting search gone from it.
resolved() {
  local listed; listed=$("$varnello" history 2>/dev/null)
  [[ $listed == *"Harbour Lights - The Lanterns"* && $listed != *"pending"* ]]
}
window_until "$within" resolved || fail "resend: the search did not take the waiting one's place: $("$varnello" history 2>&1)"
window_ended && { fail "the program ended by itself; it said:"; tail -n 20 "$window_log"; }
window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window offline: all checks passed"
exit $((failures > 0))
