#!/usr/bin/env bash
# The mini player's first coach mark in a window: on a first launch, the found track's preview
# starts from its page and the coach mark comes over the page; a click on the coach mark where
# the page's play button lies under it closes the coach mark and nothing more: the analytics
# record no tap on the play button beside those of the preview's start. Skipped without Xvfb.
# window_coach_mark_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
source "$source/tests/scripts/window_session.sh"

window_display
uploads=$window_folder/uploads.jsonl
window_service "$service" --record-logs "$uploads"
window_first_launch "$varnello" "$source"
window_road "home" 'screen updated: VQUHomePageViewController'
window_listen
window_play_preview
# Points of the 375 x 667 screen. The coach mark: the page's header dimmed, and its orange
# outline round the mini player.
coach_mark_up() { [ "$(window_colour_at 46 100)" = 050A13 ] && [ "$(window_colour_at 168 530)" = FB6134 ]; }
window_until "$within" coach_mark_up || fail "play: no coach mark over the page"
window_click 187 374
window_until "$within" window_track_page_in || fail "play: the coach mark stays"
window_close
check "window: closed cleanly" 0 "$window_exit"

# Every event is stored once the program has ended, or was sent: the program sends a batch once
# enough events are stored, and forgets those the service took. Each counts once, by session and
# sequence number (a batch sent but not yet acknowledged at the end is in both).
stored=$("$varnello" --service "127.0.0.1:$window_service_port" analytics --json 2>/dev/null)
preview_actions=$(python3 - "$uploads" "$stored" <<'PY'
import json, os, sys
uploads, stored = sys.argv[1], json.loads(sys.argv[2])
seen = {}
def count(sid, event):
    p = event.get("params", {})
    if (p.get("cardName"), p.get("impression"), p.get("uiElement")) == ("track_header", "tap", "preview"):
        action = [v for v in p.get("extraParams", "").split(",") if v.startswith("previewAction:")]
        seen[(sid, event["seq"])] = action[0].split(":")[1] if action else "?"
for line in open(uploads) if os.path.exists(uploads) else []:
    batch = json.loads(line)
    for event in batch["events"]: count(batch["sid"], event)
for session in stored["sessions"]:
    for event in session["events"]: count(session["sid"], event)
print(" ".join(seen[key] for key in sorted(seen)))
PY
)
# The page's button logs its start when asked to play, and its automatic start once playing; a
# click through the coach mark would pause the song and log a third.
check "play: the preview's taps (the click on the coach mark is none)" "autostart autostart" "$preview_actions"
exit $((failures > 0))
