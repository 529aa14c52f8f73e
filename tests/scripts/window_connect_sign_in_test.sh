#!/usr/bin/env bash
# A sign-in from the streaming service's connect prompt in a window, one prompt at a time: on a
# first launch with a search made, Settings, the streaming service's Connect, the prompt's
# Connect, then "Sign In" on the prompt that asks for an account and the sign-in form filled in:
# the connection's progress and then its connected prompt come, and the History's first-visit
# location prompt only once "Got it" has closed that. Skipped without Xvfb.
# window_connect_sign_in_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController'
window_listen
window_key Escape
home_in() { [ "$(window_colour_at 150 220)" = 3D8645 ]; }
window_until "$within" home_in || fail "home: not back"

# Points of the 375 x 667 screen: the home page's settings card, the streaming service's Connect
# in the settings, the prompts' buttons; the sign-in form's fields and its button.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
prompt_shown() { [ "$(window_colour_at 120 407)" = 1ED761 ]; }
window_step 326 482
window_road "the streaming service's prompt" 'screen presented: VQUStreamingServiceConnectViewController'
window_until "$within" prompt_shown || fail "the streaming service's prompt is not drawn"
window_step 187 407
window_road "the account's prompt" 'screen presented: VQUStreamingServiceConnectViewController'
window_step 187 447
window_road "sign in" 'screen presented: VQUAccountSignInViewController'
sign_in_form_in() { [ "$(window_colour_at 100 332)" = E0457B ]; }
window_until "$within" sign_in_form_in || fail "sign in: the form is not drawn"
window_click 200 212; window_type alice@example.com
window_click 200 264; window_type listen-closely
window_step 187 332
window_road "the connected prompt" 'screen presented: VQUStreamingServiceConnectViewController'
window_new_line 'PermissionPrescreenAlertViewController' && fail "the location prompt came over the connection"
connected_prompt() { [ "$(window_colour_at 165 215)" = 1ED760 ] && [ "$(window_colour_at 120 407)" = 2D2D2D ]; }
window_until "$within" connected_prompt || fail "the connected prompt is not drawn"
window_step 187 407
window_road "the location prompt" 'screen presented: PermissionPrescreenAlertViewController'
window_close
check "window: closed cleanly" 0 "$window_exit"
exit $((failures > 0))
