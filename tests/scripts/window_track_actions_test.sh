#!/usr/bin/env bash
# The found track's page in a window, by clicks: its star makes the track a favourite
# (`varnello favorites` lists it) and confirms it for a moment in a banner; its share button opens
# the share sheet, whose Copy link closes the sheet and says so in a toast that hides itself; its
# Email opens the mail composer's sheet, whose Send writes the message to the outbox and closes
# it; its Messages opens the text composer's sheet, whose Cancel closes it; its Facebook opens the
# network's share dialog, whose Post closes it; its Twitter asks for the second network's
# authorisation, then opens its compose sheet, whose Post closes it. A
# track the store sells (the feed's song of the week) has a store button that opens its page.
# Skipped without Xvfb.
# window_track_actions_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"
# How many colours a region of the window holds (one for a bare background).
region_colours() {
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$window_folder/region.png" &&
    window_colours "$window_folder/region.png"
}

window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within"

# Points of the 375 x 667 screen: the listen button in the tab bar; on the track page, under its
# header, the star (left) and the share button (right); the banner and the toast both come
# over the header's lower part, grey.
window_step 187 639
window_road "listen" 'screen pushed: VQUTrackPageViewController'
page_uncovered() { [ "$(window_colour_at 46 100)" = 1A345E ]; }
message_shown() { [ "$(window_colour_at 280 320)" = 595959 ]; }
message_gone() { page_uncovered && ! message_shown; }
window_until "$within" page_uncovered || { echo "FAIL: listen: the track page is not drawn"; failures=$((failures + 1)); }

window_step 70 374
window_road "star: the confirmation" 'screen presented: VQUTaskProgressAlertViewController'
window_until "$within" message_shown || { echo "FAIL: star: no banner"; failures=$((failures + 1)); }
favourite() { "$varnello" favorites 2>/dev/null | grep -q 'Harbour Lights'; }
window_until "$within" favourite || { echo "FAIL: star: the track is not among the favourites"; failures=$((failures + 1)); }
window_until "$within" message_gone || { echo "FAIL: star: the banner stays"; failures=$((failures + 1)); }

window_step 305 374
window_road "share: the sheet" 'screen presented: CustomShareSheetViewController'
sheet_drawn() { [ "$(window_colour_at 300 522)" = 222222 ]; }
window_until "$within" sheet_drawn || { echo "FAIL: share: the sheet is not drawn"; failures=$((failures + 1)); }
window_click 86 522
window_until "$within" message_shown || { echo "FAIL: copy link: no toast"; failures=$((failures + 1)); }
window_until "$within" message_gone || { echo "FAIL: copy link: the toast stays"; failures=$((failures + 1)); }

# The composers' sheet: its bar over the page's dark, Cancel on the left and Send on the right.
composer_drawn() { [ "$(window_colour_at 187 400)" = 141414 ] && [ "$(window_colour_at 187 8)" = 2E2E2E ]; }
sent_mail() { find "$VARNELLO_HOME" -path '*/Outbox/*.eml' -exec grep -q 'share.varnello.example/track/200001' {} \; -print | grep -q .; }
window_step 305 374
window_road "share again" 'screen presented: CustomShareSheetViewController'
window_until "$within" sheet_drawn || fail "share again: the sheet is not drawn"
window_step 80 422
window_road "share: email" 'screen presented: MFMailComposeViewController'
window_until "$within" composer_drawn || fail "email: the composer is not drawn"
window_click 340 42
window_until "$within" sent_mail || fail "email: Send wrote no message with the track's link to the outbox"
window_until "$within" page_uncovered || fail "email: the composer stays after Send"
window_step 305 374
window_road "share a third time" 'screen presented: CustomShareSheetViewController'
window_until "$within" sheet_drawn || fail "share a third time: the sheet is not drawn"
# The targets used most come first: Email now leads, Messages follows.
window_step 90 372
window_road "share: messages" 'screen presented: MFMessageComposeViewController'
window_until "$within" composer_drawn || fail "messages: the composer is not drawn"
window_click 40 42
window_until "$within" page_uncovered || fail "messages: the composer stays after Cancel"
window_step 305 374
window_road "share a fourth time" 'screen presented: CustomShareSheetViewController'
window_until "$within" sheet_drawn || fail "share a fourth time: the sheet is not drawn"
# Messages and Email, used once each, lead; Facebook follows.
window_step 90 422
window_road "share: facebook" 'screen presented: VQSocialShareDialogViewController'
window_until "$within" composer_drawn || fail "facebook: the share dialog is not drawn"
window_click 340 42
window_until "$within" page_uncovered || fail "facebook: the share dialog stays after Post"
window_step 305 374
window_road "share a fifth time" 'screen presented: CustomShareSheetViewController'
window_until "$within" sheet_drawn || fail "share a fifth time: the sheet is not drawn"
window_step 90 472
window_road "share: twitter" 'screen presented: VQUSocialTwitterLoginViewController'
window_mark
# Its Authorize app button, again until the compose sheet comes (a click before the page has
# come in is not taken).
authorize() { window_click 70 138; window_until 2 window_new_line 'screen presented: TwitterComposeViewController'; }
window_until "$within" authorize || fail "twitter: the authorisation did not lead to the compose sheet"
window_until "$within" composer_drawn || fail "twitter: the compose sheet is not drawn"
window_click 340 42
window_until "$within" page_uncovered || fail "twitter: the compose sheet stays after Post"

# A track the store sells, the feed's song of the week: its store button in the title bar opens
# the store's page (the local service's, white) in the in-app browser.
window_click 22 42
window_until "$within" eval '[ "$(window_colour_at 60 150)" = 4C9E50 ]' || fail "back: not home"
window_step 150 398
window_road "the feed" 'screen updated: VQUGenericPageViewController "Feed"'
window_step 187 232
window_road "the song of the week" 'screen pushed: VQUTrackPageViewController'
window_until "$within" page_uncovered || fail "the song of the week: the track page is not drawn"
window_step 321 40
window_road "the store button" 'screen pushed: MiniBrowserController'
store_page_in() { [ "$(window_colour_at 187 400)" = FFFFFF ] && [ "$(region_colours 8 70 200 80)" -gt 8 ]; }
window_until "$within" store_page_in || fail "the store button: the store's page is not shown"

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window track actions: all checks passed"
exit $((failures > 0))
