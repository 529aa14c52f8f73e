#!/usr/bin/env bash
# The social network's sign-in in a window, by clicks: the account card, "I have an account", the
# sign-in screen's social button, the network's consent dialog (its user named), Continue; the
# flow closes, the account card shows the signed-in account, and a new process is signed in as
# the network's user. A second run cancels the dialog and stays signed out; a third signs up from
# the create-account screen (its privacy consent first). Skipped without Xvfb.
# With KEEP_SHOTS=FOLDER the screenshots are copied there.
# window_social_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"

shot=$VARNELLO_HOME/window.png
fail() { echo "FAIL: $1; the program said:"; tail -n 20 "$window_log"; failures=$((failures + 1)); }
# The account card's band of the home page, as an image of its own.
card_band() { window_screenshot "$shot" && convert "$shot" -crop 375x80+0+180 +repage "$1"; }

# How many pixels of the card's band differ from the band before the sign-in.
card_difference() {
  card_band "$VARNELLO_HOME/card-now.png" &&
    compare -metric AE "$VARNELLO_HOME/card-before.png" "$VARNELLO_HOME/card-now.png" null: 2>&1
}
card_changed() { [ "$(card_difference)" != 0 ]; }
card_drawn() { [ "$(window_colour_at 20 150)" != "$(window_colour_at 2 150)" ]; }

# Up to the consent dialog: the first launch's permissions, the home page, the card's chooser,
# the sign-in screen and its social button (points of the 375 x 667 screen). The screens reached
# are kept as PNGs in $VARNELLO_HOME.
to_sign_in() {
  window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens || return 1
  # Only the first launch asks for the permissions.
  [ "$1" = first ] && window_pass_permissions "$within"
  window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { fail "home: not shown"; return 1; }
  # The card is drawn once its left edge stands apart from the page's margin.
  window_wait_drawn
  window_until "$within" card_drawn || { fail "home: the account card is not drawn"; return 1; }
  card_band "$VARNELLO_HOME/card-before.png"
  # The card opens the chooser ("I have an account" leads on), or the sign-in screen itself.
  window_mark; window_click 150 220
  window_wait_next 'screen presented: VQU(ChooseAccountCreationSignIn|AccountSignIn)ViewController' "$within" ||
    { fail "the card opened no account screen"; return 1; }
  if window_new_line 'screen presented: VQUChooseAccountCreationSignInViewController'; then
    window_mark; window_click 187 603
    window_wait_next 'screen pushed: VQUAccountSignInViewController' "$within" || { fail "sign-in screen"; return 1; }
  fi
  window_screenshot "$VARNELLO_HOME/sign-in.png"
}
to_consent() {
  to_sign_in "$1" || return 1
  window_mark; window_click 187 120
  window_wait_next 'screen presented: VQUSocialConsentViewController' "$within" || { fail "consent dialog"; return 1; }
}

# Continue: signed in, the flow gone, the card showing the account.
if to_consent first; then
  window_screenshot "$VARNELLO_HOME/consent.png"
  [ "$(window_colours "$VARNELLO_HOME/consent.png")" -gt 16 ] || fail "consent: a blank window"
  # The flow ends with the History page pushed; back on the home page the card shows the account.
  window_mark; window_click 187 410
  window_wait_next 'screen pushed: ProfileViewControllerNew' "$within" || fail "continue: the flow did not end"
  window_screenshot "$VARNELLO_HOME/signed-in-history.png"
  window_key Escape
  window_until "$within" card_changed || fail "the account card does not show the sign-in"
  window_screenshot "$VARNELLO_HOME/signed-in-home.png"
  window_close
  contains "continue: signed in as the network's user" "User ID: 1001" "$("$varnello" --service "127.0.0.1:$window_service_port" account status 2>&1)"
else
  window_close
fi

# Cancel: the dialog and the flow go (which leads to the History page, as every end of a
# sign-in does), and nobody is signed in.
"$varnello" --service "127.0.0.1:$window_service_port" account logout >/dev/null 2>&1
if to_consent again; then
  window_mark; window_click 187 456
  window_wait_next 'screen pushed: ProfileViewControllerNew' "$within" || fail "cancel: the flow did not end"
  window_close
  check "cancel: signed out" "Signed out." "$("$varnello" --service "127.0.0.1:$window_service_port" account status 2>&1)"
else
  window_close
fi

# Sign-up: the create-account screen's social button, the privacy consent the server asks for
# (ticked), the network's dialog, Continue: signed in, and the playlist-service chooser follows.
"$varnello" --service "127.0.0.1:$window_service_port" account logout >/dev/null 2>&1
if to_sign_in again; then
  # "New? Join Varnello" at the foot of the sign-in screen.
  window_mark; window_click 187 632
  window_wait_next 'screen pushed: VQUAccountCreationViewController' "$within" || fail "sign-up: no create-account screen"
  window_mark; window_click 187 112
  window_wait_next 'screen presented: VQU(GDPRConsent|SocialConsent)ViewController' "$within" || fail "sign-up: no dialog"
  if window_new_line 'VQUGDPRConsentViewController'; then
    window_screenshot "$VARNELLO_HOME/sign-up-privacy.png"
    window_click 55 323; window_mark; window_click 267 440
    window_wait_next 'screen presented: VQUSocialConsentViewController' "$within" || fail "sign-up: no network dialog"
  fi
  window_mark; window_click 187 410
  window_wait_next 'screen presented: VQUChoosePlaylistServiceViewController' "$within" ||
    fail "sign-up: no playlist-service chooser"
  window_screenshot "$VARNELLO_HOME/sign-up-chooser.png"
  window_close
  contains "sign-up: signed in as the network's user" "User ID: 1001" "$("$varnello" --service "127.0.0.1:$window_service_port" account status 2>&1)"
else
  window_close
fi

[ -n "${KEEP_SHOTS:-}" ] && cp "$VARNELLO_HOME"/*.png "$KEEP_SHOTS"/
[ "$failures" -eq 0 ] && echo "window social: all checks passed"
exit $((failures > 0))
