#!/usr/bin/env bash
# The playlist page through `varnello page` against one local service: a library playlist handed
# over as the playlists page's tap does, and a streaming playlist the service names from its URI
# once the account is linked (the History tab then offers the account's playlists too), each
# showing its songs; an empty or unknown library playlist, a
# streaming playlist without a link, a page asked without a playlist and a hostile or oversized
# playlist URI each end with their reason, never 0.
# playlist_page_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
service_log=$VARNELLO_HOME.service.log
service_pid=
cleanup() {
  stop_job "$service_pid" && wait "$service_pid" 2>/dev/null
  rm -rf "$VARNELLO_HOME" "$service_log"
}
trap cleanup EXIT
# The credential store is the file, not a keyring on a bus.
unset DBUS_SESSION_BUS_ADDRESS
source "$source/tests/scripts/checks.sh"

"$service" --port 0 >"$service_log" 2>&1 &
service_pid=$!
port=$(service_port "$service_log") || { echo "FAIL: the service did not start"; cat "$service_log"; exit 1; }

# The library: a playlist of two songs, and one whose only entry is missing.
music_library "$source" "$VARNELLO_HOME/Music"
printf '#EXTM3U\ngone.wav\n' >"$VARNELLO_MUSIC/Empty.m3u"

png=$VARNELLO_HOME/page.png
out= code=
page() { # page ARGS...: `varnello page playlist_detail_page ARGS...`, into $out and $code
  out=$("$varnello" --service "127.0.0.1:$port" page playlist_detail_page "$@" --png "$png" 2>&1); code=$?
}
texts() { "$varnello" --service "127.0.0.1:$port" screen "$@" --text 2>&1; }

page music_source_id=library playlist_id=Evening
check "library playlist: exit code ($out)" 0 "$code"
contains "library playlist: its two songs and the title row" 'playlist_card "playlist": shown, 3 rows' "$out"
# The screen the tap opens shows the playlist's name and its songs.
shown=$(texts playlist-detail)
for text in "Evening" "2 tracks, 0 min" "Rope Walk" "Lamplighter"; do contains "playlist-detail shows" "text='$text'" "$shown"; done

page music_source_id=library playlist_id=Empty
check "empty library playlist: exit code ($out)" 1 "$code"
contains "empty library playlist: the reason" 'no playlist "Empty" with songs' "$out"
page music_source_id=library playlist_id=Nowhere
check "unknown library playlist: exit code ($out)" 1 "$code"
page
check "no playlist named: exit code ($out)" 2 "$code"
contains "no playlist named: what the page takes" "music_source_id=spotify playlist_id=URI" "$out"

# Streaming, before the link: the History tab offers the library's playlists alone, and the
# streaming service has nothing to deliver.
out=$("$varnello" --service "127.0.0.1:$port" page history_landing_page --png "$png" 2>&1)
contains "History tab: the way to the library's playlists" 'text_card "playlists": shown' "$out"
case "$out" in *streaming_playlists*) echo "FAIL: History tab, not linked: streaming playlists offered"; failures=$((failures + 1)) ;; esac
uri=spotify:user:someone:playlist:walk
page music_source_id=spotify playlist_id=$uri
check "streaming playlist, not linked: exit code ($out)" 2 "$code"
contains "streaming playlist, not linked: the reason" "did not deliver the playlist" "$out"

password="Tr0ub4dor-and-3-$RANDOM$RANDOM"
printf '%s\n' "$password" | "$varnello" --service "127.0.0.1:$port" account register "pl-$RANDOM@example.com" --name Listener \
  --password-stdin >/dev/null 2>&1
check "register" 0 $?
"$varnello" --service "127.0.0.1:$port" link spotify connect >/dev/null 2>&1
check "link spotify" 0 $?
"$varnello" --service "127.0.0.1:$port" account consent accept >/dev/null 2>&1
check "consent" 0 $?

# The History tab links to the linked account's playlists, whose page lists them.
out=$("$varnello" --service "127.0.0.1:$port" page history_landing_page --png "$png" 2>&1)
contains "History tab, linked: the way to the streaming playlists" 'text_card "streaming_playlists": shown' "$out"
out=$("$varnello" --service "127.0.0.1:$port" page playlists_page music_source_id=spotify --png "$png" 2>&1)
contains "streaming playlists: their three rows and the title row" 'playlist_collection_card "streaming_playlists": shown, 4 rows' "$out"
page music_source_id=spotify playlist_id=$uri
check "streaming playlist: exit code ($out)" 0 "$code"
# Twelve songs, of which one is a file of another device and one has no address.
contains "streaming playlist: its ten playable songs and the title row" 'shown, 11 rows' "$out"
# The long playlist comes in pages of a hundred: every playable song of 250.
page music_source_id=spotify playlist_id=spotify:user:someone:playlist:evening7x
check "long streaming playlist: exit code ($out)" 0 "$code"
contains "long streaming playlist: 240 songs and the title row" 'shown, 241 rows' "$out"
# A playlist the streaming account does not have, and URIs that would write into the page.
for bad in spotify:user:someone:playlist:nosuch 'spotify:user:a"/><card type="web_card:playlist:x' \
           "spotify:user:a:playlist:$(printf 'x%.0s' $(seq 300))" spotify:playlist:walk; do
  page music_source_id=spotify "playlist_id=$bad"
  [ "$code" -ne 0 ] || { echo "FAIL: playlist_id=${bad:0:60}: exit 0 ($out)"; failures=$((failures + 1)); }
  case "$out" in *web_card*) echo "FAIL: playlist_id=${bad:0:60}: a card of the URI shown"; failures=$((failures + 1)) ;; esac
done

[ "$failures" -eq 0 ] && echo "playlist page: all checks passed"
exit $((failures > 0))
