#!/usr/bin/env bash
# The history page and the item list screen over a store the program filled itself: two found
# searches a day apart and two kept as pending (no service) show as the grouped pending row and
# two day sections; a stored search's results open in the list screen by its sync ID, as do a
# legacy list file's (each item kind in its own row) and an API link's.
# history_screens_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
trap 'rm -rf "$VARNELLO_HOME"' EXIT
source "$source/tests/scripts/checks.sh"
sample=$VARNELLO_HOME/sample.wav
melody_second "$source" "$sample"

for _ in 1 2; do "$source/scripts/with-service" "$service" -- "$varnello" recognize "$sample" >/dev/null 2>&1; done
ids=$("$varnello" history 2>/dev/null | sed -n 's/.*\[\(.*\)\]$/\1/p')
check "two found searches" 2 "$(wc -l <<<"$ids")"
# No service listening: each search is kept as pending.
for _ in 1 2; do "$varnello" recognize "$sample" >/dev/null 2>&1; done
check "two pending searches" 2 "$("$varnello" pending 2>/dev/null | grep -c .)"

# The older found search moves a day back, into a section of its own.
older=$(tail -n 1 <<<"$ids")
python3 - "$VARNELLO_HOME" "$older" <<'PY'
import pathlib, sqlite3, sys
for path in pathlib.Path(sys.argv[1]).rglob("*"):
    if not path.is_file():
        continue
    try:
        db = sqlite3.connect(path)
        if db.execute("SELECT name FROM sqlite_master WHERE name='Z_QueryEntity'").fetchone():
            moved = db.execute('UPDATE "Z_QueryEntity" SET "Z_queryPerformedDate" = "Z_queryPerformedDate" - 86400, '
                       '"Z_queryPerformedDateDisplayGroup" = "Z_queryPerformedDateDisplayGroup" - 86400 WHERE "Z_syncID" = ?',
                       (sys.argv[2],))
            db.commit()
            # The row itself: the store's triggers change its day counts too.
            sys.exit(0 if moved.rowcount == 1 else 1)
    except sqlite3.DatabaseError:
        pass
sys.exit(1)
PY
check "search moved a day back" 0 "$?"

png=$VARNELLO_HOME/history.png
out=$("$varnello" screen history --png "$png" --text 2>/dev/null); code=$?
check "history: exit code" 0 "$code"
check "history: PNG size" 750x1334 "$(png_size "$png")"
contains "history: the grouped pending row" "Pending Searches" "$out"
check "history: a header for each day" 2 "$(grep -c "VQUTableSectionHeaderView" <<<"$out")"

out=$("$varnello" screen list "search=$older" --text 2>/dev/null); code=$?
check "list of a stored search: exit code" 0 "$code"
contains "list of a stored search: its track" "VQUTrackTableCell" "$out"
"$varnello" screen list search=no-such-search >/dev/null 2>&1; code=$?
check "list of an unknown search: exit code" 2 "$code"
"$varnello" screen list "search=$older" "file=$source/resources/service/recognition-several-tracks.xml" >/dev/null 2>&1; code=$?
check "list of a search and a file: exit code" 2 "$code"
out=$("$source/scripts/with-service" "$service" -- "$varnello" open "http://127.0.0.1/v2/?method=getTrackListPages" 2>/dev/null); code=$?
check "API link: exit code" 0 "$code"
contains "API link: the list screen" "opened link_results" "$out"
out=$("$varnello" screen list "file=$source/resources/service/recognition-several-tracks.xml" --text 2>/dev/null); code=$?
check "list file: exit code" 0 "$code"
check "list file: its three tracks" 3 "$(grep -c " VQUTrackTableCell frame=" <<<"$out")"
# The kinds take more than a screen: the later ones are shown from a copy without the first three.
kinds=$source/resources/service/lists/getItemKindList.xml
later=$VARNELLO_HOME/later-kinds.xml
sed '/<artists/,/<\/users>/d' "$kinds" >"$later"
out=$("$varnello" screen list "file=$kinds" --text 2>/dev/null; "$varnello" screen list "file=$later" --text 2>/dev/null)
for kind in VQUArtistTableCell VQUAlbumTableCell VQUUserTableCell VQUSearchTermTableCell VQUWebsiteTableCell VQUStationTableCell; do
  contains "list of item kinds: $kind" " $kind frame=" "$out"
done
out=$("$source/scripts/with-service" "$service" -- "$varnello" open "http://127.0.0.1/v2/?method=getItemKindList" 2>/dev/null); code=$?
check "API link of item kinds: exit code" 0 "$code"
contains "API link of item kinds: the list screen" "opened link_results" "$out"

[ "$failures" -eq 0 ] && echo "history screens: all checks passed"
exit $((failures > 0))
