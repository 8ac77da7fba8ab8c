#!/usr/bin/env bash
# Builds tavimor and runs every test twice: a normal build, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer; then builds and checks the
# Debian package once.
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
scripts/check-package.sh
