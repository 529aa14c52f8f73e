#!/usr/bin/env bash
# `varnello screen` end to end: a known screen is drawn as a PNG at twice the points and its
# view tree printed; an unknown name exits 1 and lists the names; a PNG that cannot be written
# and a screen that cannot be opened exit 2.
# The text search shows the local service's suggestions for its term; the picker starts on the
# row asked for (the first when the index lies past the rows); the message alert shows its text.
# screen_command_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$(dirname "$0")/checks.sh"

png=$VARNELLO_HOME/home.png
out=$("$varnello" screen home --png "$png" --text 2>&1); code=$?
check "home: exit code" 0 "$code"
check "home: PNG size" 750x1334 "$(png_size "$png")"
contains "home: the bar in the tree" VQUNavigationTabBar "$out"

out=$("$varnello" screen home 2>/dev/null); code=$?
check "home, text by default: exit code" 0 "$code"
contains "home, text by default: the tree" UIWindow "$out"

err=$("$varnello" screen no-such-screen 2>&1 >/dev/null); code=$?
check "unknown: exit code" 1 "$code"
contains "unknown: names listed" home "$err"

# Without a name, the application's screens; the developers' demo screens after them, apart.
out=$("$varnello" screen 2>/dev/null); code=$?
check "list: exit code" 0 "$code"
contains "list: the application's screens" settings "$(sed '/^Developer demo screens/,$d' <<<"$out")"
check "list: no demo screen among the application's" "" "$(sed '/^Developer demo screens/,$d' <<<"$out" | grep '^dev-')"
contains "list: the demo screens apart" "  dev-views" "$(sed -n '/^Developer demo screens/,$p' <<<"$out")"

"$varnello" screen home --png "$VARNELLO_HOME/missing/folder/home.png" >/dev/null 2>&1; code=$?
check "unwritable: exit code" 2 "$code"

"$varnello" screen home not-a-parameter >/dev/null 2>&1; code=$?
check "bad parameter: exit code" 2 "$code"

# On a first run a modal screen waits until the launch's own screens have gone.
first_run=$(mktemp -d)
out=$(VARNELLO_HOME=$first_run "$varnello" screen account-chooser --text 2>&1); code=$?
rm -rf "$first_run"
check "account chooser, first run: exit code" 0 "$code"
contains "account chooser, first run: the screen" "<VQUChooseAccountCreationSignInViewController>" "$out"

out=$("$source/scripts/with-service" "$service" -- "$varnello" screen search term=lant --text 2>/dev/null); code=$?
check "search: exit code" 0 "$code"
contains "search: a suggestion of the service" "text='The Lanterns'" "$out"
contains "search: the term in the field" "text='lant' editing" "$out"

# The lyrics page of the service's track with timed lyrics: its header and its lines.
out=$("$source/scripts/with-service" "$service" -- "$varnello" screen lyrics --png "$VARNELLO_HOME/lyrics.png" --text \
  2>/dev/null); code=$?
check "lyrics: exit code" 0 "$code"
check "lyrics: PNG size" 750x1334 "$(png_size "$VARNELLO_HOME/lyrics.png")"
contains "lyrics: the page" "<VQULyricsViewController>" "$out"
contains "lyrics: the track's title" "text='Golden Hour'" "$out"
contains "lyrics: a line from the service" "Lanterns lit for one and all" "$out"

# The consent dialog, in both variants; only 0 and 1 are variants.
out=$("$varnello" screen gdprConsent --text 2>/dev/null); code=$?
check "consent: exit code" 0 "$code"
contains "consent: the sign-out offer" "You can sign out" "$out"
out=$("$varnello" screen gdprConsent variant=1 --text 2>/dev/null); code=$?
check "consent sign-up variant: exit code" 0 "$code"
contains "consent sign-up variant: the cancel button" "Cancel" "$out"
"$varnello" screen gdprConsent variant=2 >/dev/null 2>&1; code=$?
check "consent: unknown variant" 2 "$code"
# The social network's web sign-in, with the consumer the service hands over at launch (its
# fixture consumer: the same in every run, as the home keeps the last one it was given).
out=$("$source/scripts/with-service" "$service" -- "$varnello" screen twitter-login --text 2>/dev/null); code=$?
check "twitter-login: exit code" 0 "$code"
contains "twitter-login: the screen" "<VQUSocialTwitterLoginViewController>" "$out"
contains "twitter-login: its page" "UIWebView" "$out"
out=$("$varnello" screen picker index=3 --text 2>/dev/null); code=$?
check "picker: exit code" 0 "$code"
contains "picker: the row asked for" "component0=3/6 'Japan'" "$out"
contains "picker: the toolbar" "items=[Previous|Next|<flexible>|Done]" "$out"
out=$("$varnello" screen picker index=99 --text 2>/dev/null)
contains "picker past the rows: the first row" "component0=0/6 'Automatic'" "$out"

out=$("$varnello" screen message "text=No network" --text 2>/dev/null); code=$?
check "message: exit code" 0 "$code"
contains "message: its text" "text='No network'" "$out"
contains "message: 300 points wide" "VQUGenericMessageAlertViewController> frame={{0, 0}, {300," "$out"

# The coach mark covers the window, its callouts' labels laid out on it.
out=$("$varnello" screen coach-mark --text 2>/dev/null); code=$?
check "coach mark: exit code" 0 "$code"
contains "coach mark: over the window" "VQUCalloutTutorial frame={{0, 0}, {375, 667}}" "$out"
contains "coach mark: the bar's callout" "text='Tap to find the song playing around you'" "$out"

# The player switcher's menu for a track the preview player holds, with a video and a song in the
# device library: the preview, library and video entries, the catalogue subscription's entry faded
# (the track has no catalogue id) and no other streaming entry (no such account is linked).
# In a home of its own: its fixture's library song must not meet what earlier screens stored.
mkdir -p "$VARNELLO_HOME/switcher"
out=$(VARNELLO_HOME=$VARNELLO_HOME/switcher "$varnello" screen player-switcher-menu --text 2>/dev/null); code=$?
check "switcher menu: exit code" 0 "$code"
contains "switcher menu: the switcher shows the preview" "image='ic_btn_stream_service_preview'" "$out"
contains "switcher menu: the preview entry" "text='Preview' font=HelveticaNeue-Light 16" "$out"
contains "switcher menu: the library entry, not faded" "}} text='Library'" "$out"
contains "switcher menu: the video entry, not faded" "}} text='YouTube'" "$out"
contains "switcher menu: the subscription entry faded" "alpha=0.2 text='Apple Music'" "$out"
check "switcher menu: no other streaming entry" 0 "$(grep -c "text='Spotify'" <<<"$out")"

# The full-screen player's more menu: the favourite and share entries for the playing track.
# In a home of its own, so the mini player's coach mark below is still to be shown.
mkdir -p "$VARNELLO_HOME/more-menu"
out=$(VARNELLO_HOME=$VARNELLO_HOME/more-menu "$varnello" screen full-screen-more-menu --text 2>/dev/null); code=$?
check "more menu: exit code" 0 "$code"
contains "more menu: the favourite entry" "text='Favorite'" "$out"
contains "more menu: the share entry" "text='Share'" "$out"

# The queue rows: a page under the queue's title, each entry's title and artist beside its artwork.
out=$("$varnello" screen player-queue-rows --text 2>/dev/null); code=$?
check "queue rows: exit code" 0 "$code"
contains "queue rows: the page's title" "title='Up Next'" "$out"
contains "queue rows: the second entry" "text='Northern Lights'" "$out"
check "queue rows: no fallback artwork" 0 "$(grep -c "image='ic_player_no_img_album'" <<<"$out")"

# The play/pause buttons by style and state, and the scrub bar in its layouts.
out=$("$varnello" screen dev-play-buttons --text 2>/dev/null); code=$?
check "play buttons: exit code" 0 "$code"
contains "play buttons: a playing button" "image='ic_audio_pause_no_color_medium'" "$out"
contains "play buttons: an item nothing plays" "image='ic_audio_no_preview_small'" "$out"
out=$("$varnello" screen dev-scrub-bar --text 2>/dev/null); code=$?
check "scrub bar: exit code" 0 "$code"
contains "scrub bar: the slider between its labels" "UISlider frame={{36, 4.5}, {268, 31}} value=0.000 disabled" "$out"

# The compact controls view of each queued entry, with its waves.
out=$("$varnello" screen dev-player-controls --text 2>/dev/null); code=$?
check "controls views: exit code" 0 "$code"
contains "controls views: the second entry" "text='Northern Lights'" "$out"
contains "controls views: the waves" "VQPlayerWaveViewWrapperView" "$out"
out=$("$varnello" screen mini-player --text 2>/dev/null); code=$?
check "mini player: exit code" 0 "$code"
contains "mini player: the playing entry" "text='Golden Hour'" "$out"
case $out in *VQUCalloutTutorial*) check "mini player: no coach mark" absent present ;; esac
out=$("$varnello" screen mini-player-tutorial --png "$VARNELLO_HOME/mini-tutorial.png" --text 2>/dev/null); code=$?
check "mini player tutorial: exit code" 0 "$code"
contains "mini player tutorial: the overlay" "VQUCalloutTutorial" "$out"
contains "mini player tutorial: the gestures' picture" "image='ic_player_education_overlay_floaty'" "$out"

# The add-to-playlist buttons: the chooser's image while nothing is connected, none once one is.
out=$("$varnello" screen add-to-playlist --png "$VARNELLO_HOME/add.png" --text 2>/dev/null); code=$?
check "add to playlist: exit code" 0 "$code"
contains "add to playlist: the chooser's image" "image='ToolbarActionButtonGenericAddToAudioStreaming'" "$out"
contains "add to playlist: the page's title" "title='Add to a playlist'" "$out"
out=$("$varnello" screen add-to-playlist service=spotify --text 2>/dev/null); code=$?
check "add to playlist, connected: exit code" 0 "$code"
contains "add to playlist, connected: a track the service lacks" "text='Not on the chosen service'" "$out"
"$varnello" screen add-to-playlist service=nothing >/dev/null 2>&1; code=$?
check "add to playlist, unknown service: exit code" 2 "$code"
# The streaming popups: the playlist-service chooser, the connect offer and the requirements.
out=$("$varnello" screen choose-playlist-service --png "$VARNELLO_HOME/choose.png" --text 2>/dev/null); code=$?
check "playlist-service chooser: exit code" 0 "$code"
contains "playlist-service chooser: both services" "text='Spotify'" "$out"
out=$("$varnello" screen connect-popup --text 2>/dev/null); code=$?
check "connect popup: exit code" 0 "$code"
contains "connect popup: the offer" "VQUStreamingServiceConnectViewController" "$out"
out=$("$varnello" screen music-requirements type=1 --text 2>/dev/null); code=$?
check "music requirements: exit code" 0 "$code"
contains "music requirements: the cloud library's title" "text='Turn on the iCloud Music Library'" "$out"
"$varnello" screen music-requirements type=7 >/dev/null 2>&1; code=$?
check "music requirements, unknown type: exit code" 2 "$code"
out=$("$varnello" screen full-screen-player --text 2>/dev/null); code=$?
check "full-screen player: exit code" 0 "$code"
contains "full-screen player: the application's, over the mini player" "VarnelloPlayerFullScreenViewController" "$out"
contains "full-screen player: the playing title" "text='Golden Hour'" "$out"
contains "full-screen player: the carousel" "VQUPartialItemsCollectionViewCell" "$out"
out=$("$varnello" screen full-screen-queue --text 2>/dev/null); code=$?
check "full-screen queue: exit code" 0 "$code"
contains "full-screen queue: the rows" "VQUPlayerFullScreenQueueTableViewCell" "$out"
contains "full-screen queue: another entry" "text='Paper Boats'" "$out"
case $out in *VQUCalloutTutorial*) check "full-screen queue: no coach mark" absent present ;; esac
out=$("$varnello" screen landscape-player --text 2>/dev/null); code=$?
check "landscape player: exit code" 0 "$code"
contains "landscape player: the lyrics child" "VQUPlayerLyricsLandscapeViewController" "$out"
contains "landscape player: the plain lyrics tag" "text=' LYRICS '" "$out"
contains "landscape player: a lyric line" "text='Hold the light until it's gone'" "$out"
case $out in *ic_btn_player_previous*) check "landscape player: no controls over the lyrics" absent present ;; esac
out=$("$varnello" screen video-default-offer --text 2>/dev/null); code=$?
check "video default offer: exit code" 0 "$code"
contains "video default offer: the application's screen" "VarnelloPlayerFullScreenViewController" "$out"
contains "video default offer: the toast" "NotificationToastView" "$out"

# The service's video with no page to see: it plays in a clear 2 x 2 view in the middle of the
# page on top, which stays the home page.
out=$("$source/scripts/with-service" "$service" -- "$varnello" screen video video_id=V1 presentation=silent --text 2>/dev/null)
code=$?
check "silent video: exit code" 0 "$code"
contains "silent video: hidden in the page on top" "<VQFullVideoViewController> frame={{186.5, 332.5}, {2, 2}} alpha=0" "$out"
contains "silent video: the home page stays" "VQUHomePageViewController" "$out"

# A search without result: the server's top message over no empty-list row, its buttons below.
cat > "$VARNELLO_HOME/none.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?><corvane><tracks name="Songs"></tracks></corvane>
XML
cat > "$VARNELLO_HOME/message.xml" <<'XML'
<corvane message_type='inline' message_inline_title_top='We could not name that tune'
 message_inline_buttons_bottom='SaveAndListenAgain'/>
XML
out=$("$varnello" screen search-results "file=$VARNELLO_HOME/none.xml" "message=$VARNELLO_HOME/message.xml" query_type=9 \
  --png "$VARNELLO_HOME/results.png" --text 2>/dev/null); code=$?
check "search results: exit code" 0 "$code"
contains "search results: the top message" "text='We could not name that tune'" "$out"
contains "search results: the message view" "SearchResultMessageView" "$out"

# The change-password page needs no account to show; its first field has the focus.
out=$("$varnello" screen edit-password --text 2>/dev/null); code=$?
check "edit-password: exit code" 0 "$code"
contains "edit-password: the confirmation row" "placeholder='New password again'" "$out"

[ "$failures" -eq 0 ] && echo "screen command: all checks passed"
exit $((failures > 0))
