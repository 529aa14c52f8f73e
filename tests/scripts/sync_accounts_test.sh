#!/usr/bin/env bash
# One registered account on two homes through the local service: what one home recognises and
# bookmarks reaches the other in one sync each, and comes back after a sign-out and sign-in;
# idle and busy syncs never find a checksum mismatch; a sync killed at any point loses nothing;
# a service that lost its data gets everything pushed again; another account sees none of it.
# sync_accounts_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
work=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
service_pid=
trap 'service_stop; rm -rf "$work"' EXIT
service_start --sync-data "$work/ledgers"
melody_second "$source" "$work/sample.wav"

on() { # on HOME ARGS...: varnello in that home against the service
  local home=$work/$1; shift
  mkdir -p "$home"
  VARNELLO_HOME=$home "$varnello" --service "127.0.0.1:$port" "$@"
}
login() { printf 'Pass-2026\n' | on "$1" account --password-stdin login "$2" >/dev/null 2>&1; }
searches() { on "$1" history 2>/dev/null | sed -n 's/.*\[\(.*\)\]$/\1/p' | sort | paste -sd' '; }
# Every store of a home passes SQLite's own check.
stores_sound() {
  python3 - "$work/$1" <<'PY'
import pathlib, sqlite3, sys
bad = []
for path in pathlib.Path(sys.argv[1]).rglob("*"):
    if not path.is_file() or path.suffix in (".wal", ".shm") or path.name.endswith(("-wal", "-shm")):
        continue
    with open(path, "rb") as f:
        if f.read(16) != b"SQLite format 3\x00":
            continue
    result = sqlite3.connect(path).execute("PRAGMA integrity_check").fetchone()[0]
    if result != "ok":
        bad.append(f"{path}: {result}")
print("\n".join(bad) if bad else "ok")
PY
}

printf 'Pass-2026\n' | on A account --password-stdin register c@example.com --name C >/dev/null 2>&1
check "the account is registered and A signed in" 0 "$?"
login B c@example.com; check "B signs in" 0 "$?"

on A recognize "$work/sample.wav" >/dev/null 2>&1
on A bookmarks add 200001 >/dev/null 2>&1; check "A bookmarks" 0 "$?"
# The search went with the recognition; the bookmark goes now.
check "A syncs" "bookmarks: 0 pulled, 1 pushed searches: 0 pulled, 0 pushed" "$(on A sync 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
searchA=$(searches A)
check "A has one search" 1 "$(wc -w <<<"$searchA")"
check "B pulls one of each" "bookmarks: 1 pulled, 0 pushed searches: 1 pulled, 0 pushed" \
  "$(on B sync 2>/dev/null | tr '\n' ' ' | sed 's/ $//')"
check "B lists A's search" "$searchA" "$(searches B)"
contains "B has A's bookmark" "200001" "$(on B bookmarks 2>/dev/null)"
on B --output-file "$work/played.wav" play "$searchA" >/dev/null 2>&1
check "B plays the pulled search's track" 0 "$?"

on A account logout >/dev/null 2>&1
check "A is signed out" "Signed out." "$(on A account status 2>/dev/null)"
login A c@example.com; check "A signs in again" 0 "$?"
on A sync >/dev/null 2>&1; check "A syncs after signing in again" 0 "$?"
check "A has its search back" "$searchA" "$(searches A)"
contains "A has its bookmark back" "200001" "$(on A bookmarks 2>/dev/null)"

# Idle and busy syncs in turn: the running checksum stays the server's.
for cycle in $(seq 10); do
  on A bookmarks remove 200001 >/dev/null 2>&1
  on A sync >"$work/busy.out" 2>&1 || { echo "FAIL: busy sync $cycle"; cat "$work/busy.out"; failures=$((failures + 1)); }
  on A sync >"$work/idle.out" 2>&1 || { echo "FAIL: idle sync $cycle"; cat "$work/idle.out"; failures=$((failures + 1)); }
  on A bookmarks add 200001 >/dev/null 2>&1
done
on A sync >/dev/null 2>&1; check "the cycles end in step" 0 "$?"

# A sync killed at any point loses nothing: the next one completes, both homes agree.
for point in 0.02 0.05 0.08 0.1 0.12 0.15 0.18 0.2 0.25 0.3 0.35 0.4 0.45 0.5 0.6 0.7 0.8 0.9 1.0 1.2; do
  on A bookmarks remove 200001 >/dev/null 2>&1
  on A bookmarks add 200001 >/dev/null 2>&1
  (VARNELLO_HOME=$work/A exec "$varnello" --service "127.0.0.1:$port" sync >/dev/null 2>&1) &
  victim=$!
  sleep "$point" # a kill point, not a wait for a state
  kill -9 "$victim" 2>/dev/null
  wait "$victim" 2>/dev/null
  check "A's stores are sound after a kill at $point s" ok "$(stores_sound A)"
done
on A sync >"$work/after.out" 2>&1; check "A syncs after the kills" 0 "$?"
on B sync >/dev/null 2>&1; check "B syncs after the kills" 0 "$?"
check "A keeps its search" "$searchA" "$(searches A)"
check "B keeps the search" "$searchA" "$(searches B)"
contains "B has the bookmark" "200001" "$(on B bookmarks 2>/dev/null)"
check "B's stores are sound" ok "$(stores_sound B)"

check "every sync was a signed-in user's" "" "$(ls "$work/ledgers" | grep '^shared')"

# The service comes back without its data or sessions, and first asks for a reset: the sync is
# refused, the sign-out that follows keeps everything, and the next sign-in pushes it all again.
service_stop
service_start --sync-data "$work/fresh-ledgers" --sync-fail getUserDataStatus:reset_db:1
on A sync >/dev/null 2>"$work/refused.err"; check "a sync with a stale session fails" 2 "$?"
contains "and says why" "The client failed authentication" "$(cat "$work/refused.err")"
on A account logout >/dev/null 2>&1
check "A keeps its search after signing out" "$searchA" "$(searches A)"
contains "A keeps its bookmark after signing out" "200001" "$(on A bookmarks 2>/dev/null)"
printf 'Pass-2026\n' | on D account --password-stdin register c@example.com --name C >/dev/null 2>&1
login A c@example.com
on A sync >"$work/reset.out" 2>&1; check "A pushes everything to a service that lost it" 0 "$?"
on D sync >/dev/null 2>&1; check "a new home syncs" 0 "$?"
check "a new home gets the search" "$searchA" "$(searches D)"

# Another account sees none of it.
printf 'Pass-2026\n' | on E account --password-stdin register e@example.com --name E >/dev/null 2>&1
on E sync >/dev/null 2>&1; check "another account syncs" 0 "$?"
check "another account gets no search" "" "$(searches E)"
check "another account gets no bookmark" "" "$(on E bookmarks 2>/dev/null | grep 200001)"
[ "$failures" -eq 0 ] && echo "sync of one account on two homes: all checks passed"
exit $((failures > 0))
