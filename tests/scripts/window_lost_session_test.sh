#!/usr/bin/env bash
# A session the server has forgotten, met in a window: the launch's sync is refused, the account
# stays signed in but without its session, and the settings screen offers the sign-in again; the
# sign-in there brings the session back (the history follows, syncing), the offer goes, the
# account's music source (a service not connected here) leaves Previews ticked, and the next sync
# is accepted.
# Skipped without Xvfb.
# window_lost_session_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
on() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
shots=${KEEP_SHOTS:-$VARNELLO_HOME}

printf 'listen-closely\n' | on account --password-stdin login alice@example.com >/dev/null 2>&1
contains "signed in with a session" "Signed in." "$(on account status 2>&1)"
# The service restarted: it knows no session any more, though the home still holds its cookie.
stop_job "$window_service_pid"; wait "$window_service_pid" 2>/dev/null
window_service "$service"

# The sign-in offer at the head of the settings screen: the borders of its two buttons. The
# sign-in form's pink button, once drawn.
offer_shown() { [ "$(window_colour_at 214 164)" = 5A5A5A ] && [ "$(window_colour_at 303 164)" = 5A5A5A ]; }
offer_gone() { ! offer_shown; }
sign_in_form_in() { [ "$(window_colour_at 100 332)" = E0457B ]; }
window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens || { fail "the window did not open"; exit 1; }
window_pass_permissions "$within"; passed=$?
window_wait_for 'screen updated: VQUHomePageViewController' "$within" ||
  { fail "home: not shown (permissions page passed: $([ "$passed" = 0 ] && echo yes || echo no)); the program said:"; tail -n 20 "$window_log"; }
window_wait_drawn

# The signed-in home's settings card, below the account card.
window_step 150 440
window_road "settings" 'screen pushed: PreferencesSettingsViewController' || exit 1
window_until "$within" offer_shown || fail "settings: no sign-in offered for the lost session"
window_screenshot "$shots/offered.png"

# The offer's "Sign In": the sign-in form, filled in as a user does.
window_step 258 164
window_road "sign in" 'screen (presented|pushed): VQUAccountSignInViewController' || exit 1
window_until "$within" sign_in_form_in || fail "sign in: the form is not drawn"
window_click 200 212; window_key ctrl+a; window_type alice@example.com
window_click 200 264; window_type listen-closely
window_mark
window_click 187 332
# The sign-in leads on to the history, syncing; its back arrow returns to the settings, now
# without the offer.
window_wait_next 'screen pushed: ProfileViewControllerNew' "$within" >/dev/null || fail "sign in: the history did not follow"
window_screenshot "$shots/history.png"
window_click 22 42
# The social network's icon, blue, heads the settings once the offer is not above it.
settings_without_offer() { [ "$(window_colour_at 22 115)" = 8ED0F8 ] && offer_gone; }
window_until "$within" settings_without_offer || fail "settings: the sign-in offer stays once signed in"
window_screenshot "$shots/signed-in.png"
# Alice's music source, kept as the default player, is the streaming service, which is not
# connected here: her songs play as previews, and Previews is the row ticked ("Play full songs
# with" showed none ticked).
stored_player() {
  python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get("song_playback_default_player"))' \
    "$VARNELLO_HOME/Library/Preferences/Varnello.plist" 2>/dev/null
}
window_until "$within" eval '[ "$(stored_player)" = 5 ]' || fail "sign in: the account's music source is not the default player"
previews_ticked() { [ "$(window_colour_at 349 318)" = FB9A34 ] && [ "$(window_colour_at 349 274)" = 333333 ]; }
window_until "$within" previews_ticked || fail "settings: Previews is not the row ticked"
window_close
contains "signed in again, with a session" "Signed in." "$(on account status 2>&1)"
out=$(on sync 2>&1); code=$?
check "the sync after the sign-in: exit code ($out)" 0 "$code"

[ "$failures" -eq 0 ] && echo "window lost session: all checks passed"
exit $((failures > 0))
