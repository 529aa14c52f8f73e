#!/usr/bin/env bash
# The folder a suite's tests keep their files in goes at every end of the run that made it: its
# normal end, an interrupt (to the run's process group, as a terminal sends it), a hang-up and a
# kill of the script; the tests it ran are ended first, so none writes on. A second run beside it
# keeps its folder while it goes on. ctest is a stand-in here: one test that writes into the
# folder until stopped.
# suite_scratch_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
source "$source_dir/tests/scripts/checks.sh"
work=$(mktemp -d)
runs=()
# What a run that failed to clean up left: its test, its stand-in of ctest and its folder.
cleanup() {
  local file
  for file in "$work"/*.writer; do [ -f "$file" ] && kill "$(cat "$file")" 2>/dev/null; done
  for pid in "${runs[@]}"; do stop_job "$pid"; done
  for file in "$work"/*.folder; do [ -f "$file" ] && rm -rf "$(cat "$file")"; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/bin"
cat >"$work/bin/ctest" <<'CTEST'
#!/usr/bin/env bash
# The test: a writer into the folder, its number noted; the run ends once "$MARK.end" appears.
(while :; do date >>"$TMPDIR/test.log"; sleep 0.05; done) &
echo $! >"$MARK.writer"
echo "$TMPDIR" >"$MARK.folder"
until [ -e "$MARK.end" ] || [ ! -d "${MARK%/*}" ]; do sleep 0.05; done
kill $!
CTEST
chmod +x "$work/bin/ctest"

# start MARK: a run of the plain suite in the background, as a script in a process group of
# its own (a terminal's job); its pid in $run.
start() {
  set -m
  MARK=$work/$1 PATH="$work/bin:$PATH" bash -c 'source "$1/scripts/suites.sh"; suite_ctest plain' run "$source_dir" \
    >"$work/$1.log" 2>&1 &
  run=$!
  set +m
  runs+=("$run")
}
until_true() { # until_true SECONDS COMMAND...
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.05
  done
}
writing() { [ -s "$(cat "$work/$1.folder" 2>/dev/null)/test.log" ]; }
ended() { # a process gone, or a run of ours ended and not yet reaped
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null)
  [ -z "$state" ] || [[ $state == Z* ]]
}

start beside
beside=$run
until_true 20 writing beside || fail "the run beside: its test did not start"

# How each run is stopped: the signal and whom it goes to.
while read -r mark signal whom; do
  start "$mark"
  until_true 20 writing "$mark" || { fail "$mark: the test did not start"; continue; }
  folder=$(cat "$work/$mark.folder")
  if [ "$whom" = group ]; then kill "-$signal" -- "-$run"; else kill "-$signal" "$run"; fi
  until_true 20 ended "$run" || fail "$mark: the run did not end"
  until_true 20 ended "$(cat "$work/$mark.writer")" || fail "$mark: its test still writes"
  [ -e "$folder" ] && fail "$mark: its folder $folder is left"
  [ -d "$(cat "$work/beside.folder")" ] || fail "$mark: the run beside lost its folder"
done <<'CASES'
interrupt INT group
hang-up HUP script
kill TERM script
CASES

# The run beside ends by itself, its test passed: its folder goes with it.
touch "$work/beside.end"
until_true 20 ended "$beside" || fail "the run beside did not end"
wait "$beside"
check "the run beside: its exit code" 0 $?
[ -e "$(cat "$work/beside.folder")" ] && fail "the run beside: its folder is left"

[ "$failures" -eq 0 ] && echo "suite scratch: all checks passed"
exit $((failures > 0))
