#!/usr/bin/env bash
# The full list of a track page's recommended songs, opened from the card's title row, shows the
# banner the card carries above the card's own songs: its whole picture, corner to corner, on the
# banner's own colour; the same page opened without a card to carry one shows no banner. Skipped
# without Xvfb.
# window_masthead_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

out=$("$source/scripts/with-service" "$service" -- "$varnello" page recommended_track_list_page track_id=200001 \
  --png "$VARNELLO_HOME/list.png" 2>&1); code=$?
check "opened alone: exit code" 0 "$code"
contains "opened alone: no banner" 'image_card "image_card": not shown' "$out"
contains "opened alone: the songs" 'recommended_track_list_card "recommended_tracks": shown, 4 rows' "$out"

window_display
window_service "$service"
window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || echo "FAIL: the home page never came"
# Listening brings the found track's page; its "You might also like" card's title row is on
# screen under the header (points of the 375 x 667 screen).
window_mark
window_click 187 639
window_wait_next 'screen updated: VQUTrackPageViewController' "$within" ||
  { echo "FAIL: the track page never came"; failures=$((failures + 1)); }
window_mark
# A click before the card has its rows is not taken: again until the list opens.
opened() { window_new_line 'screen updated: VQUCustomListPageViewController "Recommended songs"'; }
tap_title_row() { window_click 187 505; window_until 2 opened; }
window_until "$within" tap_title_row ||
  { echo "FAIL: the full list never opened; the program's screens:"; cat "$window_log"; failures=$((failures + 1)); }
# The banner spans the top of the list: first in the colour its link names (#1a2a3a), then its
# picture, a gradient from red at its top-left corner to violet at its bottom-right, in whole (a
# mask that kept only a dot of the picture at its corner left the rest in the link's colour).
red() { local c; c=$(window_colour_at "$1" "$2"); [ $((16#${c:0:2})) -gt 180 ] && [ $((16#${c:4:2})) -lt 120 ]; }
violet() { local c; c=$(window_colour_at "$1" "$2"); [ $((16#${c:4:2})) -gt 100 ] && [ $((16#${c:0:2})) -lt 100 ]; }
picture() { red 3 67 && red 30 150 && violet 370 176; }
banner() { [ "$(window_colour_at 30 150)" = 1A2A3A ] || picture; }
window_until "$within" banner || { echo "FAIL: no banner above the songs ($(window_colour_at 30 150))"; failures=$((failures + 1)); }
window_until "$within" picture ||
  { echo "FAIL: the banner's picture is not drawn whole ($(window_colour_at 3 67) $(window_colour_at 30 150) $(window_colour_at 370 176))"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "window masthead: all checks passed"
exit $((failures > 0))
