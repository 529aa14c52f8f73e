#!/usr/bin/env bash
# `varnello account` and `varnello link` through a whole session against one local service:
# register (which signs in), link the streaming service and the social network, refresh, update, sign out
# and in again (the link comes back from the server), change the password and the e-mail address, a
# refused sign-in, a reset mail, unlink both, sign out and delete; then an account whose
# social-network link comes back, and a sign-in through the social network.
# Afterwards no password, session cookie, streaming token or social token and secret shows in the
# program's output, its error texts, the analytics batches the service received, or any file the
# program wrote but the credential store and the cookie jar, both readable by the user alone.
# account_secrets_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2
export VARNELLO_HOME=$(mktemp -d)
# The credential store is the file, whose tokens this test reads, not a keyring on a bus.
unset DBUS_SESSION_BUS_ADDRESS
service_log=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").service.log
uploads=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").uploads.jsonl
output=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").output.txt
played=$VARNELLO_HOME/../$(basename "$VARNELLO_HOME").played.wav
service_pid=
cleanup() {
  stop_job "$service_pid" && wait "$service_pid" 2>/dev/null
  rm -rf "$VARNELLO_HOME" "$service_log" "$uploads" "$output" "$played"
}
trap cleanup EXIT
source "$(dirname "$0")/checks.sh"

# The social network's consumer, as a deployment gives it to the service.
VARNELLO_SOCIAL_CONSUMER_KEY=secrets-consumer VARNELLO_SOCIAL_CONSUMER_SECRET=secrets-consumer-secret \
  "$service" --port 0 --record-logs "$uploads" >"$service_log" 2>&1 &
service_pid=$!
port=$(service_port "$service_log") || { echo "FAIL: the service did not start"; cat "$service_log"; exit 1; }

first="Tr0ub4dor-and-3-$RANDOM$RANDOM" second="correct-horse-$RANDOM$RANDOM" wrong="not-my-password-$RANDOM$RANDOM"
email="secrets-$RANDOM@example.com"
cookies=() tokens=()
store=$VARNELLO_HOME/Library/Application\ Support/Credentials
# Every text the credential store holds.
stored_secrets() {
  [ -f "$store/credentials.plist" ] || return 0
  python3 - "$store/credentials.plist" <<'PY'
import plistlib, sys
def walk(value):
    if isinstance(value, dict):
        for item in value.values(): yield from walk(item)
    elif isinstance(value, list):
        for item in value: yield from walk(item)
    elif isinstance(value, (str, bytes)):
        text = value.decode(errors="replace") if isinstance(value, bytes) else value
        if len(text) >= 8: yield text
with open(sys.argv[1], "rb") as f:
    for text in walk(plistlib.load(f)): print(text)
PY
}
# Runs one command with the given standard input, keeping everything it prints.
run() { # run STDIN EXPECTED_EXIT ARGS...
  local input=$1 expected=$2; shift 2
  local out code
  out=$(printf '%s' "$input" | "$varnello" --service "127.0.0.1:$port" "$@" 2>&1); code=$?
  printf '%s\n' "$out" >>"$output"
  check "$*: exit code" "$expected" "$code"
  # What the program said is gone with the home afterwards: a failed run shows it here.
  [ "$code" = "$expected" ] || printf '%s\n' "$out" | tail -n 80
  local token
  while IFS= read -r token; do tokens+=("$token"); done < <(stored_secrets)
  # The session cookie of the moment, to look for afterwards.
  local jar
  while IFS= read -r jar; do
    cookies+=($(grep -o 'vqu_cookie[[:space:]]*[^[:space:]]*' "$jar" | awk '{print $2}'))
    cookie_jar=$jar
  done < <(grep -rl --exclude-dir=Credentials vqu_cookie "$VARNELLO_HOME" 2>/dev/null)
}
account() { # account STDIN EXPECTED_EXIT ACTION ARGS...
  local input=$1 expected=$2 action=$3; shift 3
  run "$input" "$expected" account "$action" "$@" --password-stdin
}

# Registering signs the new account in.
account "$first"$'\n' 0 register "$email" --name Sweeper
account "" 0 status
run "" 0 link spotify connect
run "" 0 link spotify status
run "" 0 link twitter connect
out=$("$varnello" --service "127.0.0.1:$port" link twitter status 2>&1); printf '%s\n' "$out" >>"$output"
contains "the social link holds in a new process" "twitter: linked as varnello_listener" "$out"
# The linked account's playlist plays through the streaming player, its token in no file.
# Read from that run's first line on: how many state lines follow the title varies with timing.
played_from=$(($(wc -l <"$output") + 1))
run "" 0 --output-file "$played" play --streaming-playlist "Three Songs"
contains "the streaming track played" "Song 1 - The Lanterns, Harbour (spotify)" "$(tail -n "+$played_from" "$output")"
[ -s "$played" ] || { echo "FAIL: the streaming track wrote no sound"; failures=$((failures + 1)); }
account "" 0 refresh
account "" 0 update --name "Sweeper Two"
account "" 0 logout
account "$first"$'\n' 0 login "$email"
contains "both links come back with the account" "Connected services to reinstate: 2" "$(tail -n 3 "$output")"
out=$("$varnello" --service "127.0.0.1:$port" link spotify status 2>&1); printf '%s\n' "$out" >>"$output"
contains "the link is back" "spotify: linked as" "$out"
account "$first"$'\n'"$second"$'\n' 0 password
account "$second"$'\n' 0 email "moved-$email"
account "" 0 logout
account "$wrong"$'\n' 1 login "moved-$email"
account "$second"$'\n' 0 login "moved-$email"
account "" 0 forgot "moved-$email"
run "" 0 link spotify disconnect
run "" 0 link twitter disconnect
contains "the social link is gone" "twitter: not linked" "$(tail -n 1 "$output")"
account "" 0 delete --yes
# A fixture account whose social-network link (token and secret) comes back with the sign-in.
account "listen-closely"$'\n' 0 login alice@example.com
account "" 0 logout
# The social network's sign-in: its token goes to the credential store alone.
account "" 0 social
contains "the social sign-in reached the account" "User ID: 1001" "$(tail -n 4 "$output")"
account "" 0 logout

[ ${#cookies[@]} -gt 0 ] || { echo "FAIL: no session cookie was ever stored"; failures=$((failures + 1)); }
[ ${#tokens[@]} -gt 0 ] || { echo "FAIL: no streaming token was ever stored"; failures=$((failures + 1)); }
secrets=("$first" "$second" "$wrong" listen-closely tw-token-alice tw-secret-alice fb-token-alice "${cookies[@]}" "${tokens[@]}")
if [ -d "$store" ]; then
  check "credential store folder mode" 700 "$(stat -c %a "$store")"
  for file in "$store"/*; do [ -f "$file" ] && check "credential store file mode" 600 "$(stat -c %a "$file")"; done
fi
[ -n "${cookie_jar:-}" ] && check "cookie jar mode" 600 "$(stat -c %a "$cookie_jar")"

for secret in "${secrets[@]}"; do
  [ -n "$secret" ] || continue
  if grep -qF -- "$secret" "$output"; then
    echo "FAIL: a secret shows in the program's output or error texts"; failures=$((failures + 1))
  fi
  if [ -f "$uploads" ] && grep -qF -- "$secret" "$uploads"; then
    echo "FAIL: a secret shows in the uploaded analytics"; failures=$((failures + 1))
  fi
  leaked=$(grep -rlF --exclude-dir=Credentials -- "$secret" "$VARNELLO_HOME" 2>/dev/null | grep -vxF "${cookie_jar:-}")
  if [ -n "$leaked" ]; then
    echo "FAIL: a secret shows in ${leaked//$VARNELLO_HOME/VARNELLO_HOME}"; failures=$((failures + 1))
  fi
done

[ $failures -gt 0 ] && [ -n "${SHOW_OUTPUT:-}" ] && cat "$output"
exit $((failures > 0))
