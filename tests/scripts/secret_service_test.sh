#!/usr/bin/env bash
# The credential store in a desktop session: a session bus of its own with an unlocked keyring
# daemon, so the Secret Service path runs (the plain suite has no bus and tests the file).
# secret_service_test.sh PLATFORM_TESTS VARNELLO_TESTS
set -uo pipefail
platform_tests=$1 varnello_tests=$2
for tool in dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export home platform_tests varnello_tests
dbus-run-session -- bash -c '
  export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home
  # The keyring is made and unlocked with a throwaway password on standard input.
  printf keyring-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
  out=$("$platform_tests" --gtest_filter="CredentialStore*" 2>&1); code=$?
  echo "$out"
  [ $code -eq 0 ] || exit $code
  if grep -q "SKIPPED" <<<"$out"; then echo "the keyring was not used"; exit 1; fi
  # Eight cases a process: in one process for all, later cases ran several times slower under
  # ThreadSanitizer (the social sign-in 116 s after the others, 35 s alone); a process for each
  # spent more on starting and settling than on the cases (five cases: 14 s apart, 6 s together).
  batches=$("$varnello_tests" --gtest_list_tests --gtest_filter="*Account*:*OAuth1*" |
    awk "/^[^ ]/ { suite = \$1 } /^  / { print suite \$1 }" | xargs -n 8 | tr " " ":")
  [ -n "$batches" ] || { echo "no cases matched"; exit 1; }
  failed=0
  for batch in $batches; do
    "$varnello_tests" --gtest_filter="$batch" --gtest_brief=1 || failed=1
  done
  exit $failed
'
