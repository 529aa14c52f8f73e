#!/usr/bin/env bash
# The ways back in a window, by clicks and keys: the Home tab shows the launch's own home page
# (its title bar drawn alike, its settings card where the launch's is), whose magnifying glass
# opens the text search; the settings' Search and Advanced pages, the text search's results, the
# lyrics and the track page each carry a back control in their title bar that takes them back; a
# search opened from the History tab is popped by the back key and by its back control. Each
# screen reached is drawn (not blank). Skipped without Xvfb.
# window_back_roads_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

# Points of the 375 x 667 screen: the tab bar along the bottom; the back arrow of a title bar.
bar_y=639 arrow_x=22 arrow_y=42
arrow_shown() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = F89F1E ]; }
# The home page: its title bar without a back arrow, its search card under it.
home_in() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = 2E2E2E ] && [ "$(window_colour_at 300 95)" = 222222 ]; }
# back_by_arrow NAME SHOWN: the page shows the arrow; a click on it brings back the page that
# the command SHOWN finds.
back_by_arrow() {
  window_until "$within" arrow_shown || { fail "$1: no back arrow in the title bar"; return; }
  window_click "$arrow_x" "$arrow_y"
  window_until "$within" "$2" || fail "$1: the back arrow did not take it back"
}
# The top band of the window, where the title bar is drawn.
title_bar() { window_import -crop "$(window_pixel 375)x$(window_pixel 64)+0+0" "$1"; }

window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController'
window_until "$within" home_in || fail "home: not drawn"
title_bar "$window_folder/launch-bar.png"

# The Home tab, chosen after the History tab: the launch's home page again, with its title bar.
window_step 79 "$bar_y"
window_road "history" 'screen updated: VQUGenericNoTitlePageViewController "History"'
window_step 187 "$bar_y"
window_road "the Home tab" 'screen tab selected \(Home\): VQUHomePageViewController'
window_road "the Home tab's page" 'screen updated: VQUHomePageViewController "Varnello"'
window_until "$within" home_in || fail "the Home tab: its page is not the launch's home"
title_bar "$window_folder/tab-bar.png"
differing=$(compare -metric AE -fuzz 8% "$window_folder/launch-bar.png" "$window_folder/tab-bar.png" null: 2>&1 | cut -d' ' -f1)
[ "${differing%.*}" -le 50 ] 2>/dev/null || fail "the Home tab: its title bar differs from the launch's ($differing pixels)"

# Its settings card, where the launch's home has it; the settings' own pages, at the end of the
# page (scrolled there by the wheel, its last row clear of the tab bar), each back by its arrow.
window_step 150 515
window_road "settings" 'screen pushed: PreferencesSettingsViewController'
window_until "$within" arrow_shown || fail "settings: no back arrow"
window_touchable
xdotool mousemove --window "$window_id" "$(window_pixel 187)" "$(window_pixel 400)" click --repeat 30 --delay 20 5
settings_end_in() { [ "$(window_colour_at 200 195)" = 191919 ] && [ "$(window_colour_at 200 319)" = 333333 ]; }
window_until "$within" settings_end_in || fail "settings: the page did not scroll to its end"
# Its last row ends clear of the tab bar's raised Home tab: the page's own dark under it.
[ "$(window_colour_at 200 540)" = 333333 ] && [ "$(window_colour_at 200 580)" = 191919 ] ||
  fail "settings: the last row runs under the tab bar"
window_step 60 72
window_road "settings: search" 'screen pushed: PreferencesSearchSettingsViewController'
back_by_arrow "settings: search" settings_end_in
window_step 60 113
window_road "settings: advanced" 'screen pushed: PreferencesAdvancedViewController'
back_by_arrow "settings: advanced" settings_end_in
back_by_arrow "settings" home_in

# The home page's magnifying glass: the text search, and its results for a typed term.
window_step "$arrow_x" "$arrow_y"
window_road "search" 'screen presented: VQULegacyTextSearchViewController'
search_in() { [ "$(window_colour_at 100 213)" = 0E0E0F ]; }
window_until "$within" search_in || fail "search: the screen is not drawn"
window_type "harbour"
window_mark
window_key Return
window_road "search: the results" 'screen pushed: VQUSearchTextPageViewController'
back_by_arrow "search results" home_in

# Listening: the found track's page, its lyrics back by their arrow, the page back by its own,
# drawn light over the header's night sky.
track_page_in() { [ "$(window_colour_at 46 100)" = 1A345E ]; }
track_arrow_shown() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = F2F2F2 ]; }
window_step 187 "$bar_y"
window_road "listen" 'screen pushed: VQUTrackPageViewController'
window_until "$within" track_page_in || fail "listen: the track page is not drawn"
window_step 187 424
window_road "lyrics" 'screen pushed: VQULyricsViewController'
back_by_arrow "lyrics" track_page_in
window_until "$within" track_arrow_shown || fail "track page: no back arrow drawn"
window_click "$arrow_x" "$arrow_y"
window_until "$within" home_in || fail "track page: its back control did not take it back"

# The History tab's search: its page popped by the back key, then by its back control.
tab_page_in() { [ "$(window_colour_at "$arrow_x" "$arrow_y")" = 222222 ]; }
window_step 79 "$bar_y"
window_road "history" 'screen updated: VQUGenericNoTitlePageViewController "History"'
for way in key control; do
  window_step 200 180
  window_road "history: the search ($way)" 'screen pushed: VQUTrackPageViewController'
  window_until "$within" track_page_in || fail "history: the search's page is not drawn"
  window_until "$within" track_arrow_shown || fail "history: the search's page shows no back arrow"
  if [ "$way" = key ]; then window_key Escape; else window_click "$arrow_x" "$arrow_y"; fi
  window_until "$within" tab_page_in || fail "history: the search's page is not popped by its back $way"
done

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window back roads: all checks passed"
exit $((failures > 0))
