#!/usr/bin/env bash
# The players in a window, by clicks: the idle home takes under 5 % of a core; the track page,
# opened again from the History tab, draws its artwork again; its video opens the full-screen
# video player, which shows the video's card, title and times and plays it (its picture moves, the
# bar under it and the elapsed time too) and lists it in its queue; closed, the page is back as it was, with nothing left at its bottom right, and the program
# idles: under 5 % of a core, no memory growth. The track's preview plays in the mini player, the
# waves in its circle moving over the track's artwork, blurred; a tap on it opens the full-screen
# player within 2 s; its "…" menu closes by the back key, leaving the player, and its Favorite
# bookmarks the track; its queue lists the track under the track's artwork and its repeat button
# turns the play mode from off to all, one and off again; its lyrics panel shows the song's lines and nothing under them, and
# a tap on them opens the lyrics page; the menu's Share opens the track's share sheet; its close
# button closes it; the song's players closed, the program idles.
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
# The play mode the player keeps in the settings (0 off, 1 one song, 2 all).
loop_mode() {
  plistutil -i "$VARNELLO_HOME/Library/Preferences/Varnello.plist" -f xml 2>/dev/null |
    grep -A1 '<key>player_loop_mode</key>' | sed -n 's/.*<integer>\(.*\)<\/integer>.*/\1/p'
}
loop_mode_is() { [ "$(loop_mode)" = "$1" ]; }
# The program's CPU ticks (user and system) and its resident memory in kB.
ticks() { awk '{ print $14 + $15 }' "/proc/$window_pid/stat"; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$window_pid/status"; }
# idle_for SECONDS: the program left alone that long (cut short only by its end); $cpu is the
# part of a core it used, in percent, and $growth how many kB its memory grew.
idle_for() {
  local start_ticks start_rss start end_ticks end
  start_ticks=$(ticks) start_rss=$(rss) start=$(date +%s.%N)
  window_until "$1" window_ended
  # An ending says what the program said last, for it to be found.
  window_ended && { window_reap; echo "FAIL: the program ended (exit code $window_exit); it said last:"; tail -n 30 "$window_log"; exit 1; }
  end_ticks=$(ticks) end=$(date +%s.%N)
  cpu=$(awk -v t="$((end_ticks - start_ticks))" -v hz="$(getconf CLK_TCK)" -v a="$start" -v b="$end" \
    'BEGIN { printf "%d", 100 * t / hz / (b - a) }')
  growth=$(($(rss) - start_rss))
}
# check_idle NAME: an idle window draws no frame and wakes for little, a few % of a core at most
# on a busy machine; a video left decoding, or one that loaded itself again and again (several
# cores' worth), is well above. A sanitizer's checks make the same idling several times dearer:
# there the limit only catches work that runs away. Its memory figures say nothing of ours: ASan
# keeps freed blocks resident in its quarantine by design.
limit=5 sanitized=
[ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && limit=50 sanitized=1
check_idle() {
  echo "$1: ${cpu} % of a core, memory grew by ${growth} kB"
  [ "$cpu" -lt "$limit" ] || { echo "FAIL: $1: the program uses ${cpu} % of a core"; failures=$((failures + 1)); }
  [ -n "$sanitized" ] || [ "$growth" -lt 5120 ] || { echo "FAIL: $1: memory grew by ${growth} kB"; failures=$((failures + 1)); }
}

# Points of the 375 x 667 screen: the listen button in the tab bar; the track page's header
# night sky; its video button at the top right.
bar_y=639
window_first_launch "$varnello" "$source"
window_wait_for 'screen updated: VQUHomePageViewController' "$within" || { echo "FAIL: home: not shown"; exit 1; }
idle_for 10
check_idle "the idle home"
window_step 187 "$bar_y"
window_road "listen" 'screen pushed: VQUTrackPageViewController' || exit 1
track_page_uncovered() { [ "$(window_colour_at 46 100)" = "1A345E" ]; }
window_until "$within" track_page_uncovered || { echo "FAIL: listen: the track page is not drawn"; exit 1; }
# The same page opened again, from the History tab's row of the search: its header artwork and
# its rows' artwork (the first row's sunset, not the grey placeholder) are drawn again.
first_row_artwork() { [ "$(window_colour_at 30 560)" = "E78A4C" ]; }
window_until "$within" first_row_artwork || { echo "FAIL: listen: no artwork in the page's first row"; failures=$((failures + 1)); }
window_click 18 42
window_step 60 "$bar_y"
window_road "history" 'screen updated: VQUGenericNoTitlePageViewController "History"' || exit 1
window_step 200 180
window_road "the search's track page again" 'screen pushed: VQUTrackPageViewController' || exit 1
window_until "$within" track_page_uncovered || { echo "FAIL: opened again: the header artwork is not drawn"; failures=$((failures + 1)); }
window_until "$within" first_row_artwork || { echo "FAIL: opened again: no artwork in the page's first row"; failures=$((failures + 1)); }
# The page's bottom right, above the tab bar, where a mini player would sit.
corner_before=$(region 170 470 205 130)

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
# It plays once ready: the left of its picture, clear of the caption and the play mark, is not
# black and changes from one frame to the next.
picture_moves() {
  local first second
  first=$(region 0 260 110 120) second=$(region 0 260 110 120)
  [ "$first" != "$second" ] && [ "$(region_colours 0 260 110 120)" -gt 3 ]
}
# A slow run may meet it ended (eight seconds): its play button plays it again.
if ! window_until "$within" picture_moves && ! { window_click 187 466; window_until "$within" picture_moves; }; then
  echo "FAIL: video: its picture does not move"; failures=$((failures + 1))
  [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/video.png"
fi
# Playing, the bar under the picture moves, and the elapsed time under it counts: two samples of
# each differ. The video's title and date stand over the picture.
before=$(region 0 398 375 16) elapsed=$(region 0 413 60 14)
bar_moved() { [ "$(region 0 398 375 16)" != "$before" ]; }
window_until "$within" bar_moved || { echo "FAIL: video: it does not play (the bar stands still)"; failures=$((failures + 1)); }
time_counts() { [ "$(region 0 413 60 14)" != "$elapsed" ] && [ "$(region_colours 0 413 60 14)" -gt 40 ]; }
# A slow run may meet it ended meanwhile: its play button plays it again.
window_until "$within" time_counts || { window_click 187 466; window_until "$within" time_counts; } ||
  fail "video: its elapsed time does not count"
title_shown() { [ "$(region_colours 6 133 170 40)" -gt 200 ]; }
window_until "$within" title_shown || fail "video: no title over the picture"
# Its pause button holds the picture: the play mark comes over the frame, which then stays.
window_click 187 466
play_mark() { [ "$(window_colour_at 187 294)" = "FFFFFF" ] || [ "$(window_colour_at 180 294)" = "FFFFFF" ]; }
picture_held() { local first; first=$(region 0 260 110 120); [ "$(region 0 260 110 120)" = "$first" ]; }
window_until "$within" play_mark && window_until "$within" picture_held ||
  { echo "FAIL: video: a pause does not hold the picture"; failures=$((failures + 1)); }
# A drag along the scrub bar seeks: the paused picture becomes the frame sought.
held=$(region 0 260 110 120)
window_drag 40 406 300 406
picture_sought() { [ "$(region 0 260 110 120)" != "$held" ]; }
window_until "$within" picture_sought || { echo "FAIL: video: a drag on the scrub bar does not seek"; failures=$((failures + 1)); }
# Its queue, by the button left of the microphone: the video's row with its artwork and title (not
# a placeholder disc); the same button goes back to the player (its play button's white ring).
player_face() { [ "$(window_colour_at 166 466)" = "FFFFFF" ]; }
queue_row() { ! player_face && [ "$(region_colours 9 235 52 52)" -gt 100 ] && [ "$(region_colours 70 240 110 40)" -gt 100 ]; }
window_click 265 41
window_until "$within" queue_row ||
  { fail "video: the queue lists no video"; [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/video-queue.png"; }
window_click 265 41
window_until "$within" player_face || fail "video: the queue does not go back to the player"

# Closed, the track page is back, its bottom right as before; over the next 10 s the program idles.
window_click 22 41
window_until "$within" track_page_uncovered || { echo "FAIL: video: the track page is not back"; failures=$((failures + 1)); }
corner_as_before() { [ "$(region 170 470 205 130)" = "$corner_before" ]; }
if ! window_until "$within" corner_as_before; then
  echo "FAIL: video closed: something stays at the page's bottom right"; failures=$((failures + 1))
  [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/closed.png"
fi
# The video's pipeline is gone: the memory file its loaded stream played from is closed.
stream_files() { find "/proc/$window_pid/fd" -lname '/memfd:stream*' 2>/dev/null | wc -l; }
no_stream_left() { [ "$(stream_files)" -eq 0 ]; }
window_until "$within" no_stream_left || { echo "FAIL: video closed: its stream is still open"; failures=$((failures + 1)); }
idle_for 10
check_idle "after the video"

# The preview through the play chooser, in the mini player; its first-run coach mark's
# "Try it now" closes it.
window_play_preview
mini_player_coach_mark() { [ "$(window_colour_at 46 100)" = "FFFFFF" ]; }
window_until "$within" mini_player_coach_mark || { echo "FAIL: play: no mini player"; failures=$((failures + 1)); }
window_click 77 181
window_until "$within" track_page_uncovered || { echo "FAIL: play: the coach mark stays"; failures=$((failures + 1)); }
# The mini player's circle: its waves move over the dark disc (two samples differ), in more than
# the disc's one colour.
waves_move() {
  local first second
  first=$(region 190 522 40 32) second=$(region 190 522 40 32)
  [ "$first" != "$second" ] && [ "$(region_colours 190 522 40 32)" -gt 3 ]
}
# The clip lasts two seconds: on a slow machine it can be over before the first look, so it is
# played once more (the page's play button, the player now chosen) and looked at straight away.
window_until 3 waves_move || { window_click 187 374 && window_until "$within" waves_move; } || {
  echo "FAIL: play: the mini player's waves stand still"; failures=$((failures + 1))
  [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/mini.png"
}
# Behind them the strip is the track's artwork blurred: the night sky's blue, not the grey of the
# no-artwork picture.
bluish() { local c; c=$(window_colour_at "$1" "$2"); [ $((16#${c:4:2} - 16#${c:0:2})) -ge 16 ]; }
window_until "$within" eval 'bluish 330 580 && bluish 360 500' ||
  { echo "FAIL: play: the mini player's strip is not the track's artwork ($(window_colour_at 330 580))"; failures=$((failures + 1)); }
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
  # The "…" menu (Favorite, Share) opens at the top right; the back key closes it, not the player.
  more_menu() { [ "$(window_colour_at 300 55)" = "2D2D2D" ]; }
  window_click 354 41
  window_until "$within" more_menu || { echo "FAIL: the \"…\" menu does not open"; failures=$((failures + 1)); }
  window_key Escape
  window_until "$within" eval '! more_menu' || { echo "FAIL: Escape does not close the \"…\" menu"; failures=$((failures + 1)); }
  # The queue: its first row drawn (the track's artwork, title and artist).
  window_click 265 41
  window_until "$within" queue_row ||
    { echo "FAIL: the queue lists no track"; failures=$((failures + 1)); [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/queue.png"; }
  # Over the queue, left of the title, the thumbnail is the track's artwork (its night sky), not
  # a black box.
  queue_artwork() { bluish 40 80 && [ "$(region_colours 0 64 206 50)" -gt 30 ]; }
  window_until "$within" queue_artwork || fail "the queue's thumbnail is not the track's artwork ($(window_colour_at 40 80))"
  # The repeat button at the right of the queue's header turns the stored play mode: all, one, off.
  for mode in 2 1 0; do
    window_click 353 203
    window_until "$within" loop_mode_is "$mode" || fail "repeat: the play mode is $(loop_mode), not $mode"
  done
  # Back to the player: its lyrics panel shows the song's first lines, and under them nothing
  # (no artwork in a panel two lines high).
  window_click 265 41
  window_until "$within" player_face
  lyrics_shown() { [ "$(region_colours 20 562 330 45)" -gt 50 ] && [ "$(region_colours 80 618 220 36)" -lt 8 ]; }
  window_until "$within" lyrics_shown ||
    { fail "the player's lyrics panel does not show the lines alone"; [ -n "${WINDOW_SHOTS:-}" ] && window_screenshot "$WINDOW_SHOTS/lyrics-panel.png"; }
  # The menu's Favorite (enabled for a song) bookmarks it.
  window_click 354 41
  window_until "$within" more_menu && window_click 300 55
  bookmarked() { "$varnello" bookmarks 2>/dev/null | grep -q 'Harbour Lights'; }
  window_until "$within" bookmarked || fail "the menu's Favorite did not bookmark the track"
  # The menu's Share closes the player and opens the track's share sheet.
  window_until "$within" eval '! more_menu'
  window_click 354 41
  window_until "$within" more_menu && window_step 330 105
  window_road "the player's Share" 'screen presented: CustomShareSheetViewController'
  # The sheet closed, the mini player opens the player again, whose close button closes it; opened
  # once more, a tap on its lyrics opens the lyrics page.
  window_key Escape
  window_until "$within" track_page_uncovered || fail "the share sheet does not close"
  window_step 300 545
  window_road "the full-screen player again" 'screen presented: VarnelloPlayerFullScreenViewController'
  window_until "$within" player_face && window_click 22 41
  window_until "$within" track_page_uncovered || fail "the player's close button does not close it"
  window_step 300 545
  window_road "the full-screen player once more" 'screen presented: VarnelloPlayerFullScreenViewController'
  window_until "$within" lyrics_shown && window_step 187 585
  window_road "the player's lyrics" 'screen pushed: VQULyricsViewController'
  # The song over and its player closed, once the page has come in and the window stands still,
  # the program idles with the mini player left on screen (its flat waves slide no more).
  window_still() { local first; first=$(region 0 0 375 667); [ "$(region 0 0 375 667)" = "$first" ]; }
  window_until "$within" window_still || fail "the lyrics page: the window does not stand still"
  # Idle from then on: the mini player's flat waves, paused again by each screen the player
  # passed through, stand at once instead of sliding on for seconds.
  idle_for 3
  check_idle "the lyrics page's first seconds"
  idle_for 10
  check_idle "after the song's players"
else
  echo "FAIL: a tap on the mini player: no full-screen player within 2 s"; failures=$((failures + 1))
fi

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window players: all checks passed"
exit $((failures > 0))
