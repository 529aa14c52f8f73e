#!/usr/bin/env bash
# One account on two homes: a sync queue store of the first home cut, zeroed or flipped is made
# again from the server's whole set and the home's own records. The next sync succeeds, nothing
# of the home is lost, and the second home gets what the first recorded after the damage.
# sync_damaged_store_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
work=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
trap 'service_stop; rm -rf "$work"' EXIT
service_start
melody_second "$source" "$work/sample.wav"

login() { printf 'listen-closely\n' | on "$1" account --password-stdin login alice@example.com >/dev/null 2>&1; }
damage() { # damage FILE cut|zeroed|flipped
  python3 - "$1" "$2" <<'PY'
import sys
path, how = sys.argv[1:]
data = bytearray(open(path, "rb").read())
if how == "cut":
    data = data[: len(data) // 2]
elif how == "zeroed":
    data = bytearray(len(data))
else:
    for at in range(len(data) // 7, len(data), max(1, len(data) // 7)):
        data[at] ^= 0x5A
open(path, "wb").write(bytes(data))
PY
}

login A; check "A signs in" 0 "$?"
login B; check "B signs in" 0 "$?"
on A recognize "$work/sample.wav" >/dev/null 2>&1
on A bookmarks add 200001 >/dev/null 2>&1
on A sync >/dev/null 2>&1; check "A syncs" 0 "$?"
on B sync >/dev/null 2>&1; check "B syncs" 0 "$?"

for store in SearchHistorySyncRemote SearchHistorySyncLocal BookSyncRemote BookSyncLocal; do
  for how in cut zeroed flipped; do
    file=$work/A/Library/model/3/$store.SQLStore
    [ -s "$file" ] || { echo "FAIL: $store: no store to damage"; failures=$((failures + 1)); continue; }
    damage "$file" "$how"
    before=$(searches A)
    # The bookmark goes and comes back, so each case has a bookmark change to carry.
    on A bookmarks remove 200001 >/dev/null 2>&1
    on A bookmarks add 200001 >/dev/null 2>&1
    on A recognize "$work/sample.wav" >/dev/null 2>&1
    on A sync >"$work/sync.out" 2>&1 || { echo "FAIL: $store $how: the next sync fails"; cat "$work/sync.out"; failures=$((failures + 1)); }
    after=$(searches A)
    check "$store $how: A keeps every search and the new one" $(($(wc -w <<<"$before") + 1)) "$(wc -w <<<"$after")"
    on B sync >/dev/null 2>&1; check "$store $how: B syncs" 0 "$?"
    check "$store $how: B has every search of A" "$after" "$(searches B)"
    contains "$store $how: B has A's bookmark" 200001 "$(on B bookmarks 2>/dev/null)"
    # A flip may miss every page in use; a cut or zeroed store is always found.
    [ "$how" = flipped ] || check "$store $how: the damaged file is kept aside" 1 "$(ls "$file.damaged" 2>/dev/null | wc -l)"
    rm -f "$file.damaged"
  done
done
[ "$failures" -eq 0 ] && echo "damaged sync stores: all checks passed"
exit $((failures > 0))
