#!/usr/bin/env bash
# The players in a window, by clicks: the track page's video opens the full-screen video player,
# which shows the video's card and plays it (the bar under the picture moves); closed, the page
# is back and the program idles: little CPU, no memory growth. The track's preview plays in the
# mini player; a tap on it opens the full-screen player within 2 s, and its queue lists the track.
# Skipped without Xvfb.
# window_players_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
window_service "$service"

# The colours of a region of the window, as a checksum (two frames that differ differ in it).
region() { window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" -depth 8 rgb:- | md5sum; }
region_colours() {
  local file=$window_folder/region.png
  window_import -crop "$(window_pixel "$3")x$(window_pixel "$4")+$(window_pixel "$1")+$(window_pixel "$2")" "$file" && window_colours "$file"
}
# The program's CPU ticks (user and system) and its resident memory in kB.
ticks() { awk '{ print $14 + $15 }' "/proc/$window_pid/stat"; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$window_pid/status"; }

# Points of the 375 x 667 screen: the listen button in the tab bar; the track page's header
# night sky; its video button at the top right.
bar_y=639
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" --trace-screens
check "window: opened" 0 $?
window_pass_permissions "$within"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { echo "FAIL: home: not shown"; exit 1; }
window_step 187 "$bar_y"
window_road "listen" 'screen pushed: VQUTrackPageViewController' || exit 1
track_page_uncovered() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_uncovered || { echo "FAIL: listen: the track page is not drawn"; exit 1; }

# The video: the first showing puts a coach mark over the player (its microphone button dimmed),
# which a tap closes; its card comes from the local site (the title and the time over the
# dark frame).
window_step 354 42
window_road "video: the full-screen player" 'screen presented: VarnelloPlayerFullScreenViewController' || exit 1
window_wait_for 'screen presented: VarnelloPlayerFullScreenViewController' "$within"
coach_mark_shown() { [ "$(window_colour_at 309 36)" = "333333" ]; }
coach_mark_gone() { [ "$(window_colour_at 309 36)" = "FFFFFF" ]; }
window_until "$within" coach_mark_shown && window_click 187 300
window_until "$within" coach_mark_gone || { echo "FAIL: video: the coach mark stays"; failures=$((failures + 1)); }
card_shown() { [ "$(region_colours 100 200 175 40)" -gt 100 ]; }
window_until "$within" card_shown || { echo "FAIL: video: no title over the picture"; failures=$((failures + 1)); }
# Playing, the bar under the picture moves: two samples of it differ.
window_click 187 466
before=$(region 0 398 375 16)
bar_moved() { [ "$(region 0 398 375 16)" != "$before" ]; }
window_until "$within" bar_moved || { echo "FAIL: video: it does not play (the bar stands still)"; failures=$((failures + 1)); }

# Closed, the track page is back; over the next 10 s the program idles.
window_click 22 41
window_until "$within" track_page_uncovered || { echo "FAIL: video: the track page is not back"; failures=$((failures + 1)); }
start_ticks=$(ticks) start_rss=$(rss) start=$(date +%s.%N)
# Ten seconds of idling, cut short only by the program's end.
window_until 10 window_ended
window_ended && { window_reap; echo "FAIL: the program ended after the video (exit code $window_exit)"; exit 1; }
end_ticks=$(ticks) end_rss=$(rss) end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
cpu=$(awk -v t="$((end_ticks - start_ticks))" -v hz="$hz" -v a="$start" -v b="$end" 'BEGIN { printf "%d", 100 * t / hz / (b - a) }')
growth=$((end_rss - start_rss))
echo "after the video: ${cpu} % of a core, memory grew by ${growth} kB in 10 s"
# A video that could not be played once loaded itself again and again, several cores' worth.
# The window still draws every frame anew after any work of the main loop (a timer's tick), so
# an idle page takes a tenth of a core or so on a busy machine: the limit catches the former.
# A sanitizer's checks make the same idling several times dearer, and its memory figures say
# nothing of ours: ASan keeps freed blocks resident in its quarantine by design.
limit=50 sanitized=
[ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && limit=150 sanitized=1
[ "$cpu" -lt "$limit" ] || { echo "FAIL: video closed: the program uses ${cpu} % of a core"; failures=$((failures + 1)); }
[ -n "$sanitized" ] || [ "$growth" -lt 5120 ] || { echo "FAIL: video closed: memory grew by ${growth} kB"; failures=$((failures + 1)); }

# The preview through the play chooser, in the mini player; its first-run coach mark's
# "Try it now" closes it.
window_play_preview
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
window_until "$within" mini_player_coach_mark || { echo "FAIL: play: no mini player"; failures=$((failures + 1)); }
window_click 77 181
window_until "$within" track_page_uncovered || { echo "FAIL: play: the coach mark stays"; failures=$((failures + 1)); }
# A tap on the mini player, at the bottom right above the tab bar.
window_mark
window_click 300 545
if window_wait_next 'screen presented: VarnelloPlayerFullScreenViewController' 2; then
  # After a video, the player first offers to play songs as videos, over the top bar: declined.
  offer_shown() { [ "$(window_colour_at 150 95)" = "595959" ]; }
  if window_until "$within" offer_shown; then
    window_click 251 80
    window_until "$within" eval '! offer_shown' || { echo "FAIL: the videos offer stays"; failures=$((failures + 1)); }
  else
    echo "FAIL: no offer to play songs as videos"; failures=$((failures + 1))
  fi
  # The queue: its first row drawn (the track's artwork, title and artist) over a bare list.
  window_click 265 41
  queue_row() { [ "$(region_colours 0 320 375 300)" -lt 32 ] && [ "$(region_colours 0 235 300 50)" -gt 100 ]; }
  window_until "$within" queue_row ||
    { echo "FAIL: the queue lists no track"; failures=$((failures + 1)); [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/queue.png"; }
else
  echo "FAIL: a tap on the mini player: no full-screen player within 2 s"; failures=$((failures + 1))
fi

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window players: all checks passed"
exit $((failures > 0))
