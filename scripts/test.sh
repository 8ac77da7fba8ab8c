#!/usr/bin/env bash
# Builds tavimor and runs every test twice: a normal build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; runs each fuzz target for
# 20 seconds when clang is installed; then builds and checks the Debian
# package once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for variant in normal sanitize; do
  dir="build-test-$variant"
  sanitize=OFF
  [ "$variant" = sanitize ] && sanitize=ON
  echo "== $variant build"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_WERROR=ON \
    -DTAVIMOR_TESTS=ON -DTAVIMOR_BENCHMARKS=ON -DTAVIMOR_SANITIZE="$sanitize" >/dev/null
  ninja -C "$dir"
  (cd "$dir" && ctest --output-on-failure --timeout 600)
done
# Each fuzz target for a short fixed time, when clang is there.
if command -v clang++ >/dev/null 2>&1; then
  echo "== fuzzing"
  # A fixed seed: every machine tries the same inputs in the same order.
  FUZZ_ARGS="-seed=1 ${FUZZ_ARGS:-}" scripts/fuzz.sh 20
else
  echo "== fuzzing skipped: no clang (scripts/install-deps.sh fuzz installs it)"
fi
scripts/check-package.sh
