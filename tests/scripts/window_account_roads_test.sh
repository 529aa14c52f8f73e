#!/usr/bin/env bash
# The account's roads in a window, by clicks and typing: the sign-up form filled in, its privacy
# box ticked, "Join" and the e-mail's confirmation create the account and sign it in, its privacy
# consent accepted with it (the consent dialog does not ask again); a second
# run's Join for an e-mail that has an account fails with a banner that says so, and the sign-in
# that follows signs in within 3 s (a failed Join leaves nothing behind that holds it up); so does
# the sign-in after a Join abandoned by the back arrow, with or without "Edit" in its confirmation.
# Join with the form empty shows each field's error line, in a red that is legible over the form,
# and moves what lies below each field down for it (the lines lay over the next fields before). Skipped without Xvfb.
# window_account_roads_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
on() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
signed_in_as() { on account status 2>/dev/null | grep -q "^E-mail: $1$"; }

# Points of the 375 x 667 screen. The buttons' pink, once their page has come in.
pink=E0457B
join_form_in() { [ "$(window_colour_at 100 520)" = "$pink" ]; }
# The home page's account card drawn: green for a new user, blue once an account has signed in on
# the device.
account_card_in() { case "$(window_colour_at 150 220)" in 3D8645 | 20689A) true ;; *) false ;; esac; }
sign_in_form_in() { [ "$(window_colour_at 100 332)" = "$pink" ]; }
# to_join FIRST: from the home page's account card to the sign-up form, drawn.
to_join() {
  window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens || return 1
  [ "$1" = first ] && window_pass_permissions "$within"
  window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { fail "home: not shown"; return 1; }
  window_wait_drawn
  window_until "$within" account_card_in || { fail "home: the account card is not drawn"; window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/home.png"; return 1; }
  # The card opens the chooser ("Join Varnello" leads on), or, once an account has signed in on
  # the device, the sign-in screen ("New? Join Varnello" at its foot).
  window_step 150 220
  if [ "$1" = first ]; then
    window_road "the account card" 'screen presented: VQUChooseAccountCreationSignInViewController' || return 1
    window_step 187 539
  else
    window_road "the account card" 'screen presented: VQUAccountSignInViewController' || return 1
    window_step 187 631
  fi
  window_road "join" 'screen pushed: VQUAccountCreationViewController' || return 1
  window_until "$within" join_form_in || { fail "join: the form is not drawn"; return 1; }
}
# fill_in NAME E-MAIL PASSWORD: the form filled in and its privacy box ticked.
fill_in() {
  window_click 200 204; window_type "$1"
  window_click 200 256; window_type "$2"
  window_click 200 308; window_type "$3"
  window_click 34 400
}
# to_confirmation NAME E-MAIL PASSWORD: the form filled in, then Join: the e-mail's confirmation,
# drawn over the dimmed form. Its confirming button is the upper of its two rows (its title is
# too long to sit beside "Edit"), at 187,352; "Edit" is at 187,396.
confirm_in() { [ "$(window_colour_at 100 520)" != "$pink" ]; }
to_confirmation() {
  fill_in "$@"
  window_step 187 520
  window_road "join: the e-mail's confirmation" 'screen presented: UIAlertController "Is this your e-mail address\?"' || return 1
  window_until "$within" confirm_in
}
# join NAME E-MAIL PASSWORD: the form filled in, Join, then "Yes" in the e-mail's confirmation.
join() {
  to_confirmation "$@" || return 1
  window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/confirm.png"
  window_click 187 352
}

# The privacy consent the app holds for the signed-in account (2 accepted, 1 not).
consent_status() {
  python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb")).get("userDefaultKeyGDPRPolicyConsentStatus", 0))' \
    "$VARNELLO_HOME/Library/Preferences/Varnello.plist" 2>/dev/null
}
consent_accepted() { [ "$(consent_status)" = 2 ]; }
if to_join first && join "Dana Reed" dana@example.com harbour-lights-9; then
  window_until "$within" signed_in_as dana@example.com || { fail "join: no account signed in"; on account status; window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/joined.png"; tail -5 "$window_log"; }
  # The ticked privacy box went with the new account: its consent is not asked for again.
  window_until "$within" consent_accepted || fail "join: the account's privacy consent is $(consent_status), not accepted"
fi
window_close

# sign_in_quickly WHAT: from the sign-in form, alice's e-mail and password and Sign in; signed in
# within 3 s (three times that under a sanitizer, which runs the program several times slower, as
# $within stretches), with no alert left over from the road before.
quick=3
[ "$within" -gt 10 ] && quick=9
sign_in_quickly() {
  window_until "$within" sign_in_form_in || { fail "$1: the sign-in form is not drawn"; return; }
  window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/sign-in-after-${1// /-}.png"
  # The field holds the address last signed in with: replaced, as a user selects it all and types.
  window_click 200 212; window_key ctrl+a; window_type alice@example.com
  window_click 200 264; window_type listen-closely
  window_mark
  started=$SECONDS
  window_click 187 332
  if window_until "$within" signed_in_as alice@example.com; then
    [ $((SECONDS - started)) -le "$quick" ] || fail "sign in after $1: took $((SECONDS - started)) s"
  else
    fail "sign in after $1: not signed in"
  fi
  window_new_line 'screen presented: UIAlertController' && fail "sign in after $1: an alert came up"
}

# An e-mail that has an account: Join fails, and says so; the title bar's back arrow returns to
# the sign-in screen the card opened (an account has signed in on the device), whose sign-in then
# signs in at once.
on account logout >/dev/null 2>&1
# The refusal's banner, below the title bar.
refused_shown() { [ "$(window_colour_at 5 70)" = F4511E ]; }
if to_join later && join "Alice" alice@example.com listen-closely; then
  window_until "$within" refused_shown || fail "join: no word that the e-mail has an account"
  window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/refused.png"
  window_click 22 42
  sign_in_quickly "a failed Join"
fi
window_close

# An abandoned Join: the form filled in and left by the title bar's back arrow, once straight
# away and once after "Edit" in the e-mail's confirmation; the sign-in that follows is not held up.
for way in back edit; do
  on account logout >/dev/null 2>&1
  if to_join later; then
    if [ "$way" = back ]; then
      fill_in "Bo" bo@example.com harbour-lights-9
    elif to_confirmation "Bo" bo@example.com harbour-lights-9; then
      window_click 187 396
      window_until "$within" join_form_in || fail "abandoned join: Edit did not return to the form"
    fi
    window_click 22 42
    sign_in_quickly "a Join left by $way"
  fi
  window_close
  printf 'harbour-lights-9\n' | on account login bo@example.com --password-stdin >/dev/null 2>&1 &&
    fail "abandoned join ($way): an account was made"
done

# Join with the form empty: three error lines of 24 points each push Join 72 points down.
on account logout >/dev/null 2>&1
if to_join later; then
  window_click 300 520
  join_moved() { [ "$(window_colour_at 300 592)" = "$pink" ] && [ "$(window_colour_at 300 520)" != "$pink" ]; }
  window_until "$within" join_moved || fail "empty join: the rows under the fields did not move down for their error lines"
  # The fields' borders, and their error lines, in the light red that reads over the dark form.
  [ "$(window_colour_at 26 204)" = FFB5AB ] || fail "empty join: the name field's border is not the error colour"
  # The unticked privacy box too, until it is ticked.
  [ "$(window_colour_at 26 472)" = FFB5AB ] || fail "empty join: the unticked privacy box is not marked"
  window_click 34 472
  box_plain() { [ "$(window_colour_at 26 472)" = 666666 ]; }
  window_until "$within" box_plain || fail "empty join: the ticked privacy box stays red"
  window_screenshot "${KEEP_SHOTS:-$VARNELLO_HOME}/empty-join.png"
fi
window_close

[ "$failures" -eq 0 ] && echo "window account roads: all checks passed"
exit $((failures > 0))
