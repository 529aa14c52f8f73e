#!/usr/bin/env bash
# The privacy-consent question in a window, answered by clicks: signed in, the next screen opened
# brings the question over it; the box and OK answer it, and it stays away from the screens
# opened after. Skipped without Xvfb.
# window_consent_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_account_session "$service"
app() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
printf '%s\n' "Tr0ub4dor-and-3-$RANDOM$RANDOM" | app account register "consent-$RANDOM@example.com" --name Listener \
  --password-stdin >/dev/null 2>&1
check "register" 0 $?

window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within" || { echo "FAIL: the permission page stays"; failures=$((failures + 1)); }
window_wait_for 'screen updated: VQUHomePageViewController' "$within" ||
  { echo "FAIL: the home page was not shown"; failures=$((failures + 1)); }

# Points of the 375 x 667 screen: the question's box (its border, and inside it) and its OK
# button; and a point of the feed's picture, which the question's panel covers.
border_x=47 box_x=55 box_y=322 ok_x=267 ok_y=440 picture_x=300 picture_y=440
asked() { [ "$(window_colour_at "$border_x" "$box_y")" = FB6134 ]; }
unticked=
ticked() { [ "$(window_colour_at "$box_x" "$box_y")" != "$unticked" ]; }
# The feed's picture is drawn and nothing covers it (the panel and a picture not yet loaded are
# the card's grey).
picture_shown() { [ "$(window_colour_at "$picture_x" "$picture_y")" != 222222 ]; }

# The welcome card opens the feed, and the question comes over it: the box and OK answer it.
window_mark
window_click 150 305
if window_wait_next 'screen presented: VQUGDPRConsentViewController' "$within" && window_until "$within" asked; then
  unticked=$(window_colour_at "$box_x" "$box_y")
  window_click "$box_x" "$box_y"
  window_until "$within" ticked || { echo "FAIL: the box was not ticked"; failures=$((failures + 1)); }
  window_click "$ok_x" "$ok_y"
  window_until "$within" picture_shown || { echo "FAIL: accepted: the question stays"; failures=$((failures + 1)); }
else
  echo "FAIL: the question was not shown; the program said:"; tail -n 20 "$window_log"
  failures=$((failures + 1))
fi

# Back home (its settings card where the picture was), the feed again: shown whole, and the
# question does not come over it.
window_key Escape
window_until "$within" eval '! picture_shown' || { echo "FAIL: the feed stays"; failures=$((failures + 1)); }
window_mark
window_click 150 305
window_wait_next 'screen updated: VQUGenericPageViewController "Feed"' "$within" ||
  { echo "FAIL: the feed was not opened again"; failures=$((failures + 1)); }
window_until "$within" picture_shown || { echo "FAIL: the feed's picture is covered"; failures=$((failures + 1)); }
! window_new_line 'VQUGDPRConsentViewController' || { echo "FAIL: the question came back"; failures=$((failures + 1)); }

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window consent: all checks passed"
exit $((failures > 0))
