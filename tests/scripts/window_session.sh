# The application in a window under a virtual X display, for end-to-end scripts (source it after
# checks.sh). Every wait is for a condition, with a time limit.
#   window_display                  starts Xvfb and exports DISPLAY; exits 77 (skipped) without Xvfb
#   window_service SERVICE [OPTION...]  starts the local service (answering once it has heard
#                                   enough, as the real one does) with the options: $window_service_port;
#                                   and $within, the seconds a step may take (longer under a sanitizer)
#   window_account_session SERVICE  both, for roads that sign in: the credential store is then the
#                                   user-only file, not a keyring on a session bus
#   window_start VARNELLO ARGS...   starts the program in a window, its standard error in
#                                   $window_log; waits for its window: $window_pid, $window_id (a
#                                   program still without one after 30 s has its threads shown)
#   window_first_launch VARNELLO SOURCE_DIR   a first launch on the local service, hearing
#                                   the bundled melody, traced: its window is checked and its
#                                   permission page passed
#   window_click X Y                a left click at X,Y points of the window (scale $window_scale),
#                                   once the program takes touches (window_touchable)
#   window_busy_click X Y           a click given while the program is busy (stopped meanwhile)
#                                   and its window takes the focus with it, as at a slow launch
#   window_drag X1 Y1 X2 Y2         a press at the first point, moved to the second, released
#   window_touchable                until the program takes touches again after a presented
#                                   screen came or went (it drops those given meanwhile); 10 s
#   window_key KEYSYM / window_type TEXT    a key or typed text, as xdotool names them
#   window_wait_for PATTERN [SECONDS]      until a line of $window_log matches (grep -E); 10 s
#   window_mark / window_wait_next PATTERN [SECONDS]   the same, for a line written after the mark
#   window_colour_at X Y            the colour of the window's pixel at X,Y points, as hex
#   window_wait_drawn [SECONDS]     until the launched application has drawn its first frame (its
#                                   user log under $VARNELLO_HOME says so, in a line the launches
#                                   before it had not written); 30 s
#   window_screenshot FILE          the window as a PNG
#   window_colours FILE             how many colours an image has (1 for a blank one)
#   window_close                    asks to close as a window manager does; $window_exit is the
#                                   program's exit code once it has ended (124 if it did not)
#   window_step X Y                 a click after the mark
#   window_road NAME PATTERN        the step's screen is traced after the mark within $within s
#                                   and the window then shows it drawn (not blank), else a failure
#                                   is counted (checks.sh's failures); the picture is $window_shot
#   window_listen                   on the home page, the listen button: the found track's page is
#                                   pushed and drawn (window_track_page_in), else failures are counted
#   window_play_preview             on the track page: its play button, then the chooser's preview
#                                   row and Continue once it has come in whole
# The display and a program still running are stopped when the script exits.
window_scale=1
window_pid=
window_id=
window_exit=
window_log=
window_xvfb_pid=
window_folder=$(mktemp -d)
window_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

window_service_pid=
window_service_port=

window_cleanup() {
  stop_job "$window_pid"
  stop_job "$window_service_pid"
  stop_job "$window_xvfb_pid"
  rm -rf "$window_folder"
}
trap 'window_cleanup; rm -rf "${VARNELLO_HOME:-/nonexistent-home}"' EXIT

window_until() { # window_until SECONDS COMMAND...: until the command succeeds, at most SECONDS,
  # and no longer than the program in the window runs
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    [ -n "$window_pid" ] && ! kill -0 "$window_pid" 2>/dev/null && { "$@"; return; }
    sleep 0.05
  done
}

window_display() {
  if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "SKIP: Xvfb and xdotool are needed (scripts/setup installs them)"
    exit 77
  fi
  local fd_file=$window_folder/display
  # Xvfb picks a free display number and writes it to the descriptor. Without -noreset the server
  # resets each time its last client leaves (an xdotool poll), and a program connecting meanwhile
  # is refused: it then finds no display.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fd_file" 2>"$window_folder/xvfb.log" &
  window_xvfb_pid=$!
  if ! window_until 20 test -s "$fd_file"; then
    echo "FAIL: Xvfb did not start: $(cat "$window_folder/xvfb.log")"
    exit 1
  fi
  export DISPLAY=:$(head -n1 "$fd_file")
  # Frames drawn in software: the same pixels on every machine, and no GL stack started under the
  # virtual display to carry the window's surface (it took 0.4 s to come up).
  export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
}

window_service() {
  "$1" --port 0 --answer-timing early "${@:2}" >"$window_folder/service.log" 2>&1 &
  window_service_pid=$!
  window_service_port=$(service_port "$window_folder/service.log") || { echo "FAIL: the service did not start"; exit 1; }
  # A sanitized program runs several times slower: its waits stretch by as much.
  within=10
  [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && within=30
}

window_account_session() {
  unset DBUS_SESSION_BUS_ADDRESS
  window_display
  window_service "$1"
}

window_start() {
  window_log=$window_folder/stderr.log
  # The new log starts empty: every line of it comes after the mark.
  window_marked=0
  window_frames_before=$(window_first_frames)
  "$@" 2>"$window_log" &
  window_pid=$! window_exit=
  window_id=$(window_until 30 xdotool search --onlyvisible --pid "$window_pid" --name '^Varnello$' | head -n1)
  [ -n "$window_id" ] || { window_stuck_report; return 1; }
}

# A program still running with no window after the wait: where each of its threads waits, and
# their stacks where gdb is at hand (the main thread's first: a long report is cut at its end),
# for a hang seen once to be found.
window_stuck_report() {
  [ -n "$window_pid" ] && kill -0 "$window_pid" 2>/dev/null || return 0
  echo "the program shows no window; it said:"
  tail -n 20 "$window_log"
  local task
  for task in /proc/"$window_pid"/task/*; do
    echo "  thread $(cat "$task/comm" 2>/dev/null) waits in $(cat "$task/wchan" 2>/dev/null)"
  done
  command -v gdb >/dev/null &&
    timeout 60 gdb -p "$window_pid" -batch -ex 'thread apply all -ascending bt 25' 2>/dev/null | grep -E '^(Thread|#)' | head -n 300
}

window_first_launch() {
  window_start "$1" --service "127.0.0.1:$window_service_port" --input-file "$2/resources/samples/melody.wav" --trace-screens
  check "window: opened" 0 $?
  window_pass_permissions "$within"
}

window_pixel() { awk -v p="$1" -v s="$window_scale" 'BEGIN { printf "%d", p * s }'; }

# The last word on holding touches is not a hold.
window_touches_taken() { [ "$(grep -E '^varnello: touches (held|taken)$' "$window_log" | tail -n1)" != "varnello: touches held" ]; }
window_touchable() { window_until 10 window_touches_taken; }

window_click() {
  window_touchable
  xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")" click 1
}

# The focus leaves the window and comes back while the program is stopped, and the click follows:
# the program reads them together once it goes on, as a launch busy with its first pages reads the
# focus its window took on opening with a click given meanwhile.
window_busy_click() {
  window_touchable
  kill -STOP "$window_pid"
  xdotool windowfocus "$(xdotool search --maxdepth 0 --name '')" windowfocus "$window_id" \
    mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")" click 1
  kill -CONT "$window_pid"
}

window_drag() {
  window_touchable
  xdotool mousemove --window "$window_id" "$(window_pixel "$1")" "$(window_pixel "$2")" mousedown 1 \
    mousemove --window "$window_id" "$(window_pixel "$3")" "$(window_pixel "$4")" mouseup 1
}

window_key() { xdotool key --window "$window_id" "$1"; }
window_type() { xdotool type --window "$window_id" "$1"; }

window_wait_for() { window_until "${2:-10}" grep -Eq "$1" "$window_log"; }

window_marked=0
window_mark() { window_marked=$(wc -l <"$window_log"); }
window_new_line() { tail -n +"$((window_marked + 1))" "$window_log" | grep -Eq "$1"; }
window_wait_next() { window_until "${2:-10}" window_new_line "$1"; }

# The user log keeps every launch's lines: a later launch's first frame is one line more.
window_first_frames() { grep -rhs --include='*.txt' 'window open, first frame' "$VARNELLO_HOME" | wc -l; }
window_frames_before=0
window_drawn_since_start() { [ "$(window_first_frames)" -gt "$window_frames_before" ]; }
window_wait_drawn() { window_until "${1:-30}" window_drawn_since_start; }

# import with no window named, or one it cannot find (the program has ended), waits for a click to
# choose one: never without a window, and never for long.
window_import() { [ -n "$window_id" ] && timeout 10 import -window "$window_id" "$@"; }
window_screenshot() { window_import "$1"; }

window_colours() { identify -format '%k' "$1"; }

window_colour_at() {
  window_import -crop "1x1+$(window_pixel "$1")+$(window_pixel "$2")" -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}

# The first launch's permission page: its button lets the home page through once the page has
# come in (a click while it is still coming in is not taken), so it is clicked while drawn whole,
# again until it has gone. window_pass_permissions [SECONDS]: false when it never came or stayed.
window_permissions_shown() { [ "$(window_colour_at 30 610)" = F89F1E ]; }
# A click is given time to be taken before the next: a slow program still shows the page while
# the first is on its way, and a second click then lands on the listen button under the page.
window_permissions_let_go() {
  ! window_permissions_shown || { window_click 187 610; window_until 5 eval '! window_permissions_shown'; false; }
}
window_pass_permissions() {
  window_wait_for 'screen presented: VQUPermissionsAlertViewController' "${1:-10}" &&
    window_until "${1:-10}" window_permissions_shown && window_until "${1:-10}" window_permissions_let_go
}

window_ended() { ! kill -0 "$window_pid" 2>/dev/null; }
# The ended program's exit code, once: a second wait for it would say 127.
window_reap() { [ -n "$window_exit" ] || { wait "$window_pid"; window_exit=$?; }; }

window_close() {
  # A window manager's close: the window's WM_DELETE_WINDOW protocol message.
  python3 "$window_scripts/window_close.py" "$window_id"
  if window_until 60 window_ended; then
    window_reap
  else
    window_exit=124
  fi
  # An ending that is not a clean one says what the program said last, for the failure to be found.
  [ "$window_exit" = 0 ] || { echo "the window ended with exit code $window_exit; the program said last:"; tail -n 20 "$window_log"; }
  window_pid=
}

window_step() { window_mark; window_click "$1" "$2"; }

window_shot=$window_folder/road.png
window_road() {
  if ! window_wait_next "$2" "$within"; then
    local ended=
    [ -n "$window_pid" ] && window_ended && { window_reap; ended=" (it has ended, exit code $window_exit)"; }
    echo "FAIL: $1: not reached ($2); the program$ended said:"; tail -n 20 "$window_log"
    failures=$((failures + 1))
    return 1
  fi
  window_screenshot "$window_shot"
  local colours; colours=$(window_colours "$window_shot")
  [ "${colours:-0}" -gt 16 ] || { echo "FAIL: $1: a blank window ($colours colours)"; failures=$((failures + 1)); }
}

# The found track's page shown uncovered: its header's blue.
window_track_page_in() { [ "$(window_colour_at 46 100)" = 1A345E ]; }
window_listen() {
  local ok=0
  window_step 187 639
  window_road "listen" 'screen pushed: VQUTrackPageViewController' || ok=1
  window_until "$within" window_track_page_in || { fail "listen: the track page is not drawn"; ok=1; }
  return $ok
}

# Its rows take clicks once it has come in whole: the Continue button's orange.
window_chooser_in() { [ "$(window_colour_at 187 530)" = "F9AA37" ]; }
window_play_preview() {
  window_step 187 374
  window_road "play: the chooser" 'screen presented: VQUSelectFullSongPlaybackPlayerViewController' || return 1
  window_until "$within" window_chooser_in || { echo "FAIL: play: the chooser is not drawn"; failures=$((failures + 1)); }
  window_click 187 460
  window_click 187 530
}
