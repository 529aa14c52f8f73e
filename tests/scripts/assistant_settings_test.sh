#!/usr/bin/env bash
# The assistant and the account as the launch, the settings, the analytics and the window meet
# them, against one local service: the launch asks for the account screens' configuration before
# the consent; the settings show the voice-assistant section once the session document enabled
# the assistant (and not before); a signed-in user's analytics batches carry the account's e-mail
# address, which the program never prints; after the sign-out they carry none. In a window whose
# microphone is refused, the voice button shows the microphone permission screen (skipped without
# Xvfb).
# assistant_settings_test.sh VARNELLO VARNELLO_SERVICE SOURCE_DIR
set -uo pipefail
varnello=$1 service=$2 source=$3
export VARNELLO_HOME=$(mktemp -d)
unset DBUS_SESSION_BUS_ADDRESS
work=$(mktemp -d)
source "$source/tests/scripts/checks.sh"

"$service" --port 0 --record-logs "$work/uploads.jsonl" >"$work/service.log" 2>&1 &
service_pid=$!
trap 'stop_job "$service_pid"; rm -rf "$VARNELLO_HOME" "$work"' EXIT
port=$(service_port "$work/service.log") || { echo "FAIL: the service did not start"; cat "$work/service.log"; exit 1; }

# Before any session document the assistant is off, and so is its section.
out=$(VARNELLO_HOME="$work/offline" "$varnello" screen settings 2>&1)
contains "settings: drawn" "PreferencesSettingsViewController" "$out"
case $out in *"VOICE ASSISTANT"*) echo "FAIL: settings offline: a voice-assistant section"; failures=$((failures + 1)) ;; esac
out=$("$varnello" --service "127.0.0.1:$port" screen settings 2>&1)
contains "settings: the voice-assistant section" "text='VOICE ASSISTANT'" "$out"
contains "settings: its help row" "text='What can I say?'" "$out"
contains "settings: its mute switch" "text='Mute spoken answers'" "$out"

# The launch fetches the account screens' configuration, then the consent status.
steps=$(VARNELLO_HOME="$work/offline" "$varnello" --headless --verbose 2>&1 | grep -E '^  (registration UI configuration|consent status)$')
check "launch: configuration, then consent" "  registration UI configuration
  consent status" "$steps"

# The uploads of a signed-in user carry the account; the program's output never shows it.
email="assist-$RANDOM@example.com" password="Pass-$RANDOM$RANDOM"
printf '%s\n' "$password" | "$varnello" --service "127.0.0.1:$port" account register "$email" --name Helper \
  --password-stdin >/dev/null 2>&1
check "register: exit code" 0 $?
"$varnello" --service "127.0.0.1:$port" analytics --upload >"$work/out.txt" 2>&1
check "upload while signed in: exit code" 0 $?
signed_in=$(python3 - "$work/uploads.jsonl" <<'PY'
import json, sys
print(sorted({json.loads(line).get("vqAccount", "") for line in open(sys.argv[1]) if line.strip()}))
PY
)
contains "upload while signed in: the account's address" "'$email'" "$signed_in"
"$varnello" --service "127.0.0.1:$port" account logout >/dev/null 2>&1
before=$(wc -l <"$work/uploads.jsonl")
"$varnello" --service "127.0.0.1:$port" analytics --upload >>"$work/out.txt" 2>&1
check "upload after the sign-out: exit code" 0 $?
signed_out=$(tail -n "+$((before + 1))" "$work/uploads.jsonl" | grep -c '"vqAccount"')
check "upload after the sign-out: batches" 1 "$([ "$(wc -l <"$work/uploads.jsonl")" -gt "$before" ] && echo 1)"
check "upload after the sign-out: no account" 0 "$signed_out"
if grep -qF -- "$email" "$work/out.txt"; then echo "FAIL: analytics printed the account's address"; failures=$((failures + 1)); fi
for file in $(grep -rlF --exclude-dir=Credentials -- "$email" "$VARNELLO_HOME" 2>/dev/null); do
  case $file in *.sqlite*|*.plist|*cookies*) ;; *) echo "FAIL: the address shows in ${file//$VARNELLO_HOME/VARNELLO_HOME}"; failures=$((failures + 1)) ;; esac
done

# The window, its microphone refused: the Play tab's voice button shows the permission screen.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  source "$source/tests/scripts/window_session.sh"
  first_home=$VARNELLO_HOME
  trap 'stop_job "$service_pid"; window_cleanup; rm -rf "$first_home" "$VARNELLO_HOME" "$work"' EXIT
  window_display
  within=10
  [ -n "${ASAN_OPTIONS:-}${TSAN_OPTIONS:-}" ] && within=30
  export VARNELLO_HOME=$(mktemp -d)
  window_start "$varnello" --service "127.0.0.1:$port" --microphone denied --trace-screens
  check "window: opened" 0 $?
  window_wait_drawn || { echo "FAIL: window: nothing drawn"; cat "$window_log"; exit 1; }
  window_pass_permissions "$within"
  window_click 296 639 # the Play tab
  window_wait_for 'screen tab selected \(Play\): VQUGenericWithMicrophonePageViewController' "$within" ||
    { echo "FAIL: window: no Play tab"; failures=$((failures + 1)); }
  # The tab's first visit may show its coach mark over the button: its "Got it" closes it. Each
  # try closes the mark where it is, taps the microphone and waits a second for the screen.
  voice_tap() {
    window_click 187 560
    window_click 347 40 # the microphone button
    window_wait_for 'screen presented: VQUMicrophonePermissionRequestViewController' 1
  }
  if window_until "$within" voice_tap; then
    shot=$VARNELLO_HOME/permission.png
    window_screenshot "$shot"
    colours=$(window_colours "$shot")
    [ "${colours:-0}" -gt 2 ] || { echo "FAIL: window: the permission screen is blank"; failures=$((failures + 1)); }
  else
    echo "FAIL: window: the voice button showed no permission screen; the program said:"; cat "$window_log"
    failures=$((failures + 1))
  fi
  window_close
  check "window: close" 0 "$window_exit"
fi

[ "$failures" -eq 0 ] && echo "assistant settings: all checks passed"
exit $((failures > 0))
