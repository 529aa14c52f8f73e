#!/usr/bin/env bash
# The settings' roads in a window, by clicks, against the local service started as the README
# starts it (no consumer of the social network in the environment): the settings page shows the
# back arrow in its title bar; the social network's Connect opens its authorisation page, whose
# "Authorize app" links the network (`varnello link twitter status` says so) and closes the page,
# and the row then names the linked account and shows its disconnect cross, which asks whether to
# disconnect; once the service has started again without the pair it issued, the row says the
# link has ended and offers Connect; an account's stored link, back with its sign-in, names its
# account, and the streaming service's prompt closes by its cross and its Connect links the
# service through the local service's page;
# Help, and the privacy policy under "Privacy and legal", open the local service's pages in the
# in-app browser; "E-mail my favourites" prepares the message and opens the mail composer, whose
# Send writes it to the outbox and returns to the settings; "Clear history" asks first, and its
# Cancel keeps the search that its Delete then removes.
# Each screen reached is drawn (not blank). Skipped without Xvfb.
# window_settings_roads_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset VARNELLO_SOCIAL_CONSUMER_KEY VARNELLO_SOCIAL_CONSUMER_SECRET
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
on() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }

on recognize "$source/resources/samples/melody.wav" >/dev/null 2>&1
check "a search to clear" 0 $?
window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

# Points of the 375 x 667 screen: the home page's settings card; the title bar's back arrow.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
arrow_shown() { [ "$(window_colour_at 22 42)" = F89F1E ]; }
window_until "$within" arrow_shown || { echo "FAIL: settings: no back arrow in the title bar"; failures=$((failures + 1)); }

# The social network's row: Connect, then its page; the form's first button, once it is drawn.
window_step 333 246
window_road "the social network's authorisation" 'screen presented: VQUSocialTwitterLoginViewController'
authorize_drawn() { [ "$(window_colour_at 20 138)" = 404040 ]; }
window_until "$within" authorize_drawn || { echo "FAIL: authorisation: the form is not drawn"; failures=$((failures + 1)); }
window_click 70 138
linked() { on link twitter status 2>/dev/null | grep -q '^twitter: linked'; }
window_until "$within" linked || { echo "FAIL: authorize app: the network is not linked"; failures=$((failures + 1)); }
# Back on the settings, the row's Connect has given way to the linked network's options.
page_closed() { [ "$(window_colour_at 20 138)" != 404040 ] && arrow_shown; }
window_until "$within" page_closed || { echo "FAIL: authorize app: the page stays"; failures=$((failures + 1)); }
window_screenshot "$window_shot"
[ "$(window_colours "$window_shot")" -gt 16 ] || { echo "FAIL: linked: a blank window"; failures=$((failures + 1)); }
# The linked row's disconnect button at its right end: a white cross, which asks first (Cancel
# keeps the link).
cross_shown() { [ "$(window_colour_at 352 245)" = FFFFFF ]; }
window_until "$within" cross_shown || fail "linked: the row shows no disconnect cross ($(window_colour_at 352 245))"
# Under the network's name, the linked account's (the band was the row's plain grey).
window_import -crop "$(window_pixel 90)x$(window_pixel 6)+$(window_pixel 43)+$(window_pixel 255)" "$window_folder/name.png"
[ "$(window_colours "$window_folder/name.png")" -gt 4 ] || fail "linked: the row does not name the linked account"
window_step 352 245
window_road "disconnect" 'screen presented: UIAlertController "Disconnect Twitter\?"'
window_click 120 364
window_until "$within" cross_shown || fail "disconnect: Cancel did not keep the linked row"
linked || fail "disconnect: Cancel ended the link"

# Help, at the foot of the About rows once the page is scrolled to its end, opens the help page
# in the in-app browser under its title; its back arrow returns to the settings.
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 30 --delay 20 5
help_row_shown() { [ "$(window_colour_at 200 195)" = 191919 ] && [ "$(window_colour_at 200 319)" = 333333 ]; }
window_until "$within" help_row_shown || { echo "FAIL: settings: the page did not scroll to its About rows"; failures=$((failures + 1)); }
window_step 28 319
window_road "help" 'screen pushed: MiniBrowserController "Help"'
# The local service's page, white, not the browser's dark word that it could not be loaded.
web_page_in() { [ "$(window_colour_at 187 500)" = FFFFFF ]; }
window_until "$within" web_page_in || { echo "FAIL: help: the help page is not shown"; failures=$((failures + 1)); }
window_click 22 42
window_until "$within" help_row_shown || { echo "FAIL: help: the back arrow did not return to the settings"; failures=$((failures + 1)); }
# "Privacy and legal", above Help, and its privacy policy: the service's page too.
window_step 60 275
window_road "privacy and legal" 'screen pushed: PreferencesPrivacyLegalViewController'
window_step 60 90
window_road "the privacy policy" 'screen pushed: MiniBrowserController "Privacy Policy"'
window_until "$within" web_page_in || { echo "FAIL: privacy policy: the page is not shown"; failures=$((failures + 1)); }
window_click 22 42
window_until "$within" eval '! web_page_in' || { echo "FAIL: privacy policy: the back arrow did not pop it"; failures=$((failures + 1)); }
window_click 22 42
window_until "$within" help_row_shown || { echo "FAIL: privacy and legal: the back arrows did not return to the settings"; failures=$((failures + 1)); }
# "E-mail my favourites", under the History heading at the end of the page.
window_step 80 437
window_road "e-mail my favourites" 'screen presented: MFMailComposeViewController'
favourites_mailed() { find "$VARNELLO_HOME" -path '*/Outbox/*.eml' -exec grep -q 'My Varnello favorites' {} \; -print | grep -q .; }
window_click 340 42
window_until "$within" favourites_mailed || fail "e-mail my favourites: Send wrote no message to the outbox"
window_until "$within" help_row_shown || fail "e-mail my favourites: the composer did not return to the settings"

# "Clear history", under it: Cancel in its question keeps the search, Delete removes it.
history_empty() { [ "$(on history --json 2>/dev/null)" = "[]" ]; }
window_step 57 481
window_road "clear history" 'screen presented: UIAlertController "Clear history\?"'
window_click 120 374
window_step 57 481
window_road "clear history again" 'screen presented: UIAlertController "Clear history\?"'
history_empty && fail "clear history: Cancel removed the search"
window_click 255 374
window_until "$within" history_empty || fail "clear history: Delete left the search"
window_until "$within" help_row_shown || fail "clear history: the question did not return to the settings"

window_click 22 42
home_back() { ! arrow_shown; }
window_until "$within" home_back || { echo "FAIL: settings: the back arrow did not take it back"; failures=$((failures + 1)); }

window_close
check "close: exit code" 0 "$window_exit"

# to_settings NAME CARD_Y ROW_Y: a launch of the application, then the home page's settings card
# (lower while signed out, under the account card); the social row's cross then stands at ROW_Y
# (lower while signed out, under the sign-in offer).
to_settings() {
  row_y=$3
  window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens || { fail "$1: no window"; return 1; }
  window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { fail "$1: no home page"; return 1; }
  window_wait_drawn
  window_step 150 "$2"
  window_road "$1: settings" 'screen pushed: PreferencesSettingsViewController'
}
row_cross() { [ "$(window_colour_at 352 "$row_y")" = FFFFFF ]; }
# The social row's band under the network's name: more than its plain grey once it names the
# account or says the link has ended.
row_says() {
  window_import -crop "$(window_pixel 90)x$(window_pixel 6)+$(window_pixel 43)+$(window_pixel $((row_y + 10)))" "$window_folder/name.png" &&
    [ "$(window_colours "$window_folder/name.png")" -gt 4 ]
}
link_ended() { ! row_cross && row_says; }

# The service started again on its port has forgotten the pair it issued: the settings ask the
# network, and the row says that the link has ended and offers Connect again (it named the
# forgotten link's account and kept its disconnect cross, a link that shared nothing).
port=$window_service_port
stop_job "$window_service_pid"
wait "$window_service_pid" 2>/dev/null
"$service" --port "$port" --answer-timing early >"$window_folder/service-again.log" 2>&1 &
window_service_pid=$!
service_port "$window_folder/service-again.log" >/dev/null || fail "the service did not start again"
if to_settings "service restarted" 515 245; then
  window_until "$within" link_ended || fail "service restarted: the row does not say the link has ended"
  window_close
fi
contains "service restarted: the link's state" "the network no longer accepts the last link" "$(on link twitter status 2>&1)"

# An account's stored link comes back with its sign-in: the row names its account (it named
# none, the pair being one the network did not know). The device's own link is gone first, and
# with it the name that link stored.
on link twitter disconnect >/dev/null 2>&1
printf 'listen-closely\n' | on account login alice@example.com --password-stdin >/dev/null 2>&1
check "alice: signed in" 0 $?
if to_settings "alice" 440 115; then
  window_until "$within" row_cross || fail "alice: the row shows no link"
  window_until "$within" row_says || fail "alice: the row does not name the linked account"
  # The streaming service's Connect, then its prompt's Connect: the local service's authorisation
  # links it at once, and the prompt that says so comes (not a wait that never ends).
  # Its close cross, at the prompt's top right, closes it first, the service left unlinked.
  prompt_shown() { [ "$(window_colour_at 120 407)" = 1ED761 ]; }
  window_step 326 440
  window_road "alice: the streaming service's prompt" 'screen presented: VQUStreamingServiceConnectViewController'
  window_until "$within" prompt_shown || fail "alice: the streaming service's prompt is not drawn"
  window_click 300 173
  window_until "$within" eval '! prompt_shown' || fail "alice: the prompt's close cross does not close it"
  on link spotify status 2>/dev/null | grep -q '^spotify: not linked' || fail "alice: closing the prompt linked the service"
  window_step 326 440
  window_road "alice: the streaming service's prompt again" 'screen presented: VQUStreamingServiceConnectViewController'
  window_until "$within" prompt_shown
  window_click 187 407
  streaming_linked() { on link spotify status 2>/dev/null | grep -q '^spotify: linked'; }
  window_until "$within" streaming_linked || fail "alice: the streaming service's Connect did not link it"
  # The connected prompt: the logo over the dark panel, whose "Got it" is no green button.
  connected_prompt() { [ "$(window_colour_at 165 215)" = 1ED760 ] && [ "$(window_colour_at 120 407)" = 2D2D2D ]; }
  window_until "$within" connected_prompt || fail "alice: no prompt says the streaming service is connected"
  window_close
fi
contains "alice: the link's state" "twitter: linked as varnello_listener" "$(on link twitter status 2>&1)"

[ "$failures" -eq 0 ] && echo "window settings roads: all checks passed"
exit $((failures > 0))
