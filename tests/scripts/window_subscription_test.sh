#!/usr/bin/env bash
# The subscription service's connection in a window, for an account offered a subscription:
# Settings, its Connect, the offer's Connect, then the system's subscription sheet. Not Now ends
# the connection there; the second time Subscribe goes on to the connected prompt, and once that
# is closed the service is the connected one. Each screen reached is drawn. Skipped without Xvfb.
# window_subscription_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"
v() { "$varnello" --service "127.0.0.1:$window_service_port" "$@"; }
printf 'listen-closely\n' | v account login alice@example.com --password-stdin >/dev/null 2>&1
check "sign-in of a fixture user" 0 "$?"
export VARNELLO_SUBSCRIPTION=eligible

road() { window_road "$@"; }
step() { window_step "$@"; }
# Points of the 375 x 667 screen, signed in: Settings on the home page, the subscription service's
# Connect in the settings. Each screen takes clicks once it has come in: the offer's Connect button and the sheet's
# Subscribe button in the service's pink, the connected prompt's button too.
pink_at() { [ "$(window_colour_at "$1" "$2")" = "FA2D55" ]; }
wait_pink() {
  window_until "$within" pink_at "$2" "$3" || { echo "FAIL: $1: not drawn"; failures=$((failures + 1)); }
}
# The offer, then its Connect: the sheet.
open_sheet() {
  step 327 396
  road "$1: the offer" 'screen presented: VQUStreamingServiceConnectViewController'
  wait_pink "$1: the offer" 100 407
  step 187 407
  road "$1: the sheet" 'screen presented: CloudServiceSetupViewController'
  wait_pink "$1: the sheet" 100 522
}

window_start "$varnello" --service "127.0.0.1:$window_service_port" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
road "home" 'screen updated: VQUHomePageViewController'
# The home page of a signed-in user takes clicks once its last card has come in.
window_wait_for 'screen updated: VQUNonUIPageViewController' "$within"
step 150 440
road "settings" 'screen pushed: PreferencesSettingsViewController'

open_sheet "not now"
# gone NAME X Y: the pink at X,Y has gone from the window.
gone() { window_until "$within" eval "! pink_at $2 $3" || { echo "FAIL: $1: still shown"; failures=$((failures + 1)); }; }
step 187 585
gone "not now: the sheet" 100 522

open_sheet "subscribe"
step 187 522
road "subscribe: the connected prompt" 'screen presented: VQUStreamingServiceConnectViewController'
wait_pink "subscribe: the connected prompt" 100 407
step 187 407
gone "subscribe: the connected prompt" 100 407

window_close
check "close: exit code" 0 "$window_exit"
contains "the subscription service is the connected one" "active: applemusic" "$(v streaming status 2>&1)"

[ "$failures" -eq 0 ] && echo "window subscription: all checks passed"
exit $((failures > 0))
