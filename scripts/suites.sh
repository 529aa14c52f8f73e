# shellcheck shell=bash disable=SC2034
# Sourced by scripts/test and scripts/stress: each suite's build folder, how it is configured
# and the environment it is built and tested in.
suites_sanitizers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/sanitizers

suite_names=(plain asan tsan)
declare -A suite_dir=([plain]=build [asan]=build-asan [tsan]=build-tsan)

# suite_run NAME COMMAND...: runs the command in the suite's environment. The build runs each
# test program once to list its suites, so it needs the environment too.
suite_run() {
  local name=$1
  shift
  (
    case $name in
      asan)
        # Not symbolised as they run: the leak check at every exit matched fontconfig's blocks
        # to their suppression by reading the line tables of every loaded library, a third of
        # each launch. Suppressions name libraries, which needs no symbols; a report's frames
        # keep their library and offset, and scripts/ctest-why prints them with file and line.
        export ASAN_OPTIONS=detect_leaks=1:symbolize=0 UBSAN_OPTIONS=print_stacktrace=1:symbolize=0
        export LSAN_OPTIONS="suppressions=$suites_sanitizers/lsan.supp:print_suppressions=0"
        ;;
      tsan)
        # GLib's slice allocator hands freed blocks from one thread to another inside
        # uninstrumented code, so TSan would pair a block's new owner with its old one; plain
        # malloc it can follow.
        export G_SLICE=always-malloc
        # The libraries built without TSan (GLib, fontconfig, Pango, GStreamer...) have their
        # calls into TSan's interceptors ignored: their races are not ours to find, and each one
        # reported made TSan read our programs' line tables to match it to a suppression, which
        # took half of every launch. Our own code is instrumented and checked as before.
        export TSAN_OPTIONS="suppressions=$suites_sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
        TSAN_OPTIONS+=":ignore_noninstrumented_modules=1"
        ;;
    esac
    "$@"
  )
}

# suite_build NAME JOBS: configures and builds the suite's folder.
suite_build() {
  local name=$1 jobs=$2 options=()
  case $name in
    # VARNELLO_PLAIN_BUILD_TYPE=Check builds the plain suite cheaper (CI sets it: the folder is dropped).
    plain) options=(-DCMAKE_BUILD_TYPE="${VARNELLO_PLAIN_BUILD_TYPE:-RelWithDebInfo}") ;;
    asan) options=(-DVARNELLO_SANITIZE=ON -DVARNELLO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    tsan) options=(-DVARNELLO_TSAN=ON -DVARNELLO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
  esac
  # Clang builds a suite when asked: VARNELLO_CLANG=plain (the plain suite, which passes whole
  # under it) or VARNELLO_CLANG=all (the sanitizer suites too, not yet run whole under it). GCC
  # stays the default: cold on two cores Clang built the plain suite only 9% faster.
  local clang=0 cxx cache=${suite_dir[$name]}/CMakeCache.txt
  case "${VARNELLO_CLANG:-}" in
    all) clang=1 ;;
    plain) if [ "$name" = plain ]; then clang=1; fi ;;
  esac
  if [ $clang = 1 ] && command -v clang++ >/dev/null; then
    cxx=$(command -v clang++)
    options+=(-DCMAKE_C_COMPILER="$(command -v clang)" -DCMAKE_CXX_COMPILER="$cxx")
  else
    cxx=$(command -v c++)
    options+=(-DCMAKE_C_COMPILER="$(command -v cc)" -DCMAKE_CXX_COMPILER="$cxx")
  fi
  # VARNELLO_WERROR=ON (CI): any compiler warning fails the build.
  options+=(-DVARNELLO_WERROR="${VARNELLO_WERROR:-OFF}")
  # A folder configured with another compiler starts afresh: cmake would drop its cache itself,
  # and with it the options above.
  if [ -f "$cache" ] && ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$cxx\$" "$cache"; then
    rm -rf "$cache" "${suite_dir[$name]}/CMakeFiles"
  fi
  suite_run "$name" cmake -S . -B "${suite_dir[$name]}" -G Ninja "${options[@]}"
  suite_run "$name" cmake --build "${suite_dir[$name]}" -j "$jobs"
}

# suite_scratch: makes the folder a suite's tests keep their files in and prints its path. Each
# launch syncs its settings and records to disk over a hundred times; on a disk other work
# shares, a sync took seconds and a test's wait ran out. A memory file system syncs at once, so
# the tests' files go there when it has room (2 GB), else under TMPDIR as before. Others may
# read it, as they may /tmp: a test reads a home as another user.
suite_scratch() {
  local base=${TMPDIR:-/tmp} room scratch
  room=$(df --output=avail -k /dev/shm 2>/dev/null | tail -1 || true)
  if [ -w /dev/shm ] && [ "${room:-0}" -ge $((2 * 1024 * 1024)) ] 2>/dev/null; then
    base=/dev/shm
  fi
  scratch=$(mktemp -d "$base/varnello-tests.XXXXXX")
  chmod 755 "$scratch"
  echo "$scratch"
}

# suite_ctest NAME [ctest options...]: runs the suite's tests; after a failure, why each failed
# test failed (scripts/ctest-why), last, where a report cut in the middle still shows it. Their
# folder goes at every end of the run: an interrupt, a hang-up or a kill of the script ends the
# tests first (suite_stop), then removes it; only the kill that no script can answer (SIGKILL)
# leaves the folder and the tests behind. Another run's folder is never touched.
suite_ctest() {
  local name=$1
  shift
  local code=0 traps
  # ctest and what it starts run in a process group of their own, which a stop ends whole (left
  # running, a test would write on into the folder as it went); the script waits for it with
  # `wait`, which a signal interrupts at once where a command in the foreground would hold the
  # trap until its end. Nothing reads the terminal from behind: its input is none.
  traps=$(trap -p INT TERM HUP)
  trap 'suite_stop; exit 130' INT
  trap 'suite_stop; exit 143' TERM
  trap 'suite_stop; exit 129' HUP
  suite_scratch_folder=$(suite_scratch)
  set -m
  TMPDIR=$suite_scratch_folder VARNELLO_DISK_TMPDIR=${TMPDIR:-/tmp} suite_run "$name" ctest --test-dir "${suite_dir[$name]}" "$@" </dev/null &
  suite_tests_group=$!
  set +m
  wait "$suite_tests_group" || code=$?
  suite_tests_group=
  trap - INT TERM HUP
  eval "$traps"
  rm -rf "$suite_scratch_folder"
  suite_scratch_folder=
  if [ $code != 0 ]; then
    "$(dirname "$suites_sanitizers")/ctest-why" "${suite_dir[$name]}/Testing/Temporary/LastTest.log"
  fi
  return $code
}

# suite_stop: ends the tests suite_ctest runs (TERM to their group, KILL to what is left after
# 10 s) and removes their folder; nothing when none run.
suite_stop() {
  local group=${suite_tests_group:-} i
  suite_tests_group=
  if [ -n "$group" ]; then
    kill -TERM -- "-$group" 2>/dev/null || true
    for i in $(seq 100); do
      kill -0 -- "-$group" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$group" 2>/dev/null || true
    wait "$group" 2>/dev/null || true
  fi
  if [ -n "${suite_scratch_folder:-}" ]; then
    rm -rf "$suite_scratch_folder"
  fi
  suite_scratch_folder=
}
