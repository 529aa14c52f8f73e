#!/usr/bin/env bash
# Two accounts, each on its own homes, through one local service: whichever way a home loses its
# session (the cookie jar cut, emptied, zeroed, flipped or removed; the service restarted; a
# refresh refused), its recognitions and syncs send nothing as nobody, say the session ended,
# and a sign-in brings it back. Not one search of one account reaches the other's history or
# ledger, and the service keeps no set of signed-out records.
# sync_lost_session_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
work=$(mktemp -d)
source "$source/tests/scripts/checks.sh"
trap 'service_stop; rm -rf "$work"' EXIT
service_start --sync-data "$work/ledgers"
melody_second "$source" "$work/sample.wav"

alice() { printf 'listen-closely\n' | on "$1" account --password-stdin login alice@example.com >/dev/null 2>&1; }
carol() { printf 'Pass-2026\n' | on "$1" account --password-stdin login carol@example.com >/dev/null 2>&1; }
register_carol() { printf 'Pass-2026\n' | on "$1" account --password-stdin register carol@example.com --name Carol >/dev/null 2>&1; }
jar() { echo "$work/$1/Library/Application Support/Cookies/cookies.txt"; }
# Each of the jar's damages, done to the jar of a home.
damage() { # damage HOME cut|emptied|zeroed|flipped|removed
  local file
  file=$(jar "$1")
  case $2 in
    cut) truncate -s $(($(stat -c %s "$file") / 2)) "$file" ;;
    emptied) : >"$file" ;;
    zeroed) head -c "$(stat -c %s "$file")" /dev/zero >"$file.z" && mv "$file.z" "$file" ;;
    flipped) python3 - "$file" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
for i in range(len(data)):
    data[i] ^= 0x5a
open(path, "wb").write(bytes(data))
PY
      ;;
    removed) rm -f "$file" ;;
  esac
}
# A recognition and a sync of a home that lost its session: nothing sent, the reason given.
refused() { # refused HOME HOW
  on "$1" recognize "$work/sample.wav" >/dev/null 2>"$work/recognize.err"
  check "$2: the recognition is still found" 0 "$?"
  contains "$2: the recognition says the session ended" "the session has ended" "$(cat "$work/recognize.err")"
  on "$1" sync >/dev/null 2>"$work/sync.err"
  check "$2: the sync fails" 2 "$?"
  contains "$2: the sync says the session ended" "the session has ended" "$(cat "$work/sync.err")"
  contains "$2: the account asks for a sign-in" "the server must be asked again" "$(on "$1" account status 2>&1)"
}
# A home signs in again and its searches reach the account.
back() { # back HOME HOW SIGN_IN
  "$3" "$1"; check "$2: the sign-in is taken" 0 "$?"
  on "$1" sync >"$work/sync.out" 2>&1; check "$2: the next sync succeeds" 0 "$?"
}

register_carol C1; check "Carol registers" 0 "$?"
alice A1; check "Alice signs in on A1" 0 "$?"
alice A2; check "Alice signs in on A2" 0 "$?"
on A1 recognize "$work/sample.wav" >/dev/null 2>&1
on C1 recognize "$work/sample.wav" >/dev/null 2>&1

for how in cut emptied zeroed flipped removed; do
  damage A1 "$how"
  refused A1 "jar $how"
  back A1 "jar $how" alice
  damage C1 "$how"
  refused C1 "Carol's jar $how"
  back C1 "Carol's jar $how" carol
done

# The service forgets every session and account: the first sync is refused and drops the
# cookie, a refresh says so instead of blaming a password nobody typed, and a sign-in (not
# "already signed in") brings each home back.
service_stop
service_start --sync-data "$work/ledgers"
on A1 sync >/dev/null 2>"$work/sync.err"; check "restart: the stale session's sync fails" 2 "$?"
contains "restart: and says the session ended" "the session has ended" "$(cat "$work/sync.err")"
refused A1 "restart"
on A2 account refresh >/dev/null 2>"$work/refresh.err"; check "restart: the refresh is refused" 1 "$?"
check "restart: and says the session ended" "varnello: the session has ended: sign in again (varnello account login)" \
  "$(cat "$work/refresh.err")"
refused A2 "refused refresh"
back A1 "restart" alice
back A2 "refused refresh" alice
register_carol C2
refused C1 "Carol after the restart"
back C1 "Carol after the restart" carol

on A2 sync >/dev/null 2>&1; on A1 sync >/dev/null 2>&1; on C1 sync >/dev/null 2>&1
alice_searches=$(searches A1)
carol_searches=$(searches C1)
check "Alice's homes agree" "$alice_searches" "$(searches A2)"
check "Alice has her 8 searches" 8 "$(wc -w <<<"$alice_searches")"
check "Carol has her 7 searches" 7 "$(wc -w <<<"$carol_searches")"
for id in $alice_searches; do
  case " $carol_searches " in *" $id "*) echo "FAIL: Alice's search $id is in Carol's history"; failures=$((failures + 1)) ;; esac
done
# Each ledger holds one account's searches only, and none is the signed-out clients'.
check "no ledger of signed-out clients" "" "$(ls "$work/ledgers" | grep -v '^user-')"
mixed=0
for ledger in "$work"/ledgers/user-*-searches.xml; do
  a=0 c=0
  for id in $alice_searches; do grep -q "id=\"$id\"" "$ledger" && a=1; done
  for id in $carol_searches; do grep -q "id=\"$id\"" "$ledger" && c=1; done
  [ $((a + c)) -gt 1 ] && mixed=$((mixed + 1))
done
check "no ledger mixes the two accounts" 0 "$mixed"
[ "$failures" -eq 0 ] && echo "sync after a lost session: all checks passed"
exit $((failures > 0))
