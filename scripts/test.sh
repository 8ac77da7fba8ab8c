#!/usr/bin/env bash
# Builds tavimor and runs every test, each step timed:
#  1. the normal build (the program as packaged) and its tests, then the Debian
#     package made from that build and checked;
#  2. a clang build under AddressSanitizer and UndefinedBehaviorSanitizer: the
#     tests again, then the fuzz targets side by side for a fixed time;
#  3. the tests that run threads (committer, table loader, the request end to
#     end) under ThreadSanitizer.
# The sanitizer builds are optimised lightly (-O1), precompile the common
# standard headers and hold no benchmarks.
# Missing Debian packages are installed with apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}  # all fuzz targets together, on every core

configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DTAVIMOR_WERROR=ON -DTAVIMOR_TESTS=ON "$@" >/dev/null
}

normal() {
  # Line tables are debug information enough for a failing test, and quicker
  # to build than the full set.
  configure build-test-normal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_BENCHMARKS=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  ninja -C build-test-normal
  (cd build-test-normal && ctest -j "$jobs" --output-on-failure --timeout 600)
}

sanitize() {
  CC=clang CXX=clang++ configure build-test-sanitize -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTAVIMOR_SANITIZE=ON -DTAVIMOR_FUZZ=ON -DTAVIMOR_PCH=ON
  ninja -C build-test-sanitize all fuzz_targets
  (cd build-test-sanitize && ctest -j "$jobs" --output-on-failure --timeout 600)
}

fuzz() {
  local targets
  targets=$(find fuzz/corpus -mindepth 1 -maxdepth 1 -type d | wc -l)
  # A fixed seed: every machine tries the same inputs in the same order.
  FUZZ_BUILD_DIR=build-test-sanitize FUZZ_JOBS=$jobs FUZZ_ARGS="-seed=1 ${FUZZ_ARGS:-}" \
    scripts/fuzz.sh $((fuzz_seconds * jobs / targets))
}

threads() {
  local tested=(platform arealist request replies)
  configure build-test-thread -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DTAVIMOR_TSAN=ON -DTAVIMOR_PCH=ON
  ninja -C build-test-thread "${tested[@]/%/_tests}"
  # GCC's ThreadSanitizer cannot map its shadow memory where the kernel
  # randomises addresses widely: the tests run without that randomisation.
  (cd build-test-thread &&
    setarch "$(uname -m)" -R ctest -j "$jobs" --output-on-failure --timeout 600 \
      -R "^($(IFS='|'; echo "${tested[*]}"))(_[0-9]+)?\$")
}

package() { scripts/check-package.sh build-test-normal; }

step() {
  local started=$SECONDS
  echo "== $1"
  "$1"
  times+=("$1 $((SECONDS - started)) s")
  echo "== $1: $((SECONDS - started)) s"
}

times=()
step normal
step package
step sanitize
step fuzz
step threads
printf '== took: %s\n' "${times[*]/%/;}"
