#!/usr/bin/env bash
# Builds tavimor and starts it on a fresh copy of the demo node in ./demo-run
# (the copy is laid out anew at every start, so the demo can be run again).
# DEMO_LANGUAGE=EN or RU gives the copy that LANGUAGE: English or Russian
# screen texts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh build
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_TESTS=OFF \
  -DTAVIMOR_BENCHMARKS=OFF >/dev/null
ninja -C build-demo tavimor
rm -rf demo-run
cp -r examples/node demo-run
if [ -n "${DEMO_LANGUAGE:-}" ]; then
  printf 'LANGUAGE %s\n' "$DEMO_LANGUAGE" >>demo-run/tavimor.cfg
fi
cd demo-run
exec ../build-demo/tavimor
