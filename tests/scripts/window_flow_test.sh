#!/usr/bin/env bash
# The application in a window, driven by clicks: past the first launch's permission page, with
# the bundled tune as its microphone, a click on the listen button (the middle of the tab bar) shows the track page within 10 s and the search
# is in the history; a click on History shows the history page; the window shows a drawn screen,
# and closing it ends the program with exit code 0. Without a display the program says so and
# exits 2. Skipped without Xvfb.
# window_flow_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

# No display: one line, exit code 2.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$varnello" 2>&1 >/dev/null); code=$?
check "no display: exit code" 2 "$code"
check "no display: the reason" "varnello: no display to open a window on; varnello --headless launches without a window" "$err"
# A display named that does not answer: named in the reason.
err=$(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:64999 "$varnello" 2>&1 >/dev/null | tail -n1); code=${PIPESTATUS[0]}
check "a display that does not answer: exit code" 2 "$code"
check "a display that does not answer: the reason" \
  "varnello: no display to open a window on (:64999 does not answer); varnello --headless launches without a window" "$err"

window_display

window_service "$service"

# Points of the 375 x 667 screen: the tab bar's 56 points along the bottom, History on the left.
bar_y=639
window_start "$varnello" --service "127.0.0.1:$window_service_port" --input-file "$source/resources/samples/melody.wav" --trace-screens
check "window: opened" 0 $?
window_wait_drawn || { echo "FAIL: window: nothing drawn; the program said:"; cat "$window_log"; exit 1; }
# A first launch asks for the permissions first: its button along the bottom goes on.
window_pass_permissions "$within"

window_click 187 "$bar_y"
if window_wait_for 'screen pushed: VQUTrackPageViewController' "$within"; then
  contains "listen: the found track in the history" "Harbour Lights - The Lanterns" "$("$varnello" history 2>/dev/null)"
else
  echo "FAIL: listen: no track page within $within s; the program said:"; cat "$window_log"
  failures=$((failures + 1))
fi

window_click 79 "$bar_y"
window_wait_for 'screen tab selected \(History\): ' "$within" ||
  { echo "FAIL: history: the history page was not shown; the program said:"; cat "$window_log"; failures=$((failures + 1)); }

shot=$VARNELLO_HOME/window.png
window_screenshot "$shot"
check "screenshot: the window's size" 375x667 "$(png_size "$shot")"
colours=$(window_colours "$shot")
[ "${colours:-0}" -gt 16 ] || { echo "FAIL: screenshot: blank ($colours colours)"; failures=$((failures + 1)); }

window_close
check "close: exit code" 0 "$window_exit"

[ "$failures" -eq 0 ] && echo "window flow: all checks passed"
exit $((failures > 0))
