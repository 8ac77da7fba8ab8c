#!/usr/bin/env bash
# Builds tavimor and starts it on a fresh copy of the demo node in ./demo-run
# (the copy is laid out anew at every start, so the demo can be run again).
# DEMO_LANGUAGE=EN or RU gives the copy that LANGUAGE: English or Russian
# screen texts.
# "scripts/demo.sh husky" starts it instead on a husky point whose only
# configuration is its fidoconfig (examples/husky-point, copied to
# ./demo-husky): no tavimor.cfg, FIDOCONFIG names the fidoconfig as it does
# for hpt, and the program's own files go to demo-husky/data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh build
cmake -S . -B build-demo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_TESTS=OFF \
  -DTAVIMOR_BENCHMARKS=OFF >/dev/null
ninja -C build-demo tavimor
if [ "${1:-}" = husky ]; then
  rm -rf demo-husky
  cp -r examples/husky-point demo-husky
  cd demo-husky
  export FIDO_DEMO="$PWD" FIDOCONFIG="$PWD/config" XDG_DATA_HOME="$PWD/data"
  # No tavimor.cfg to say LANGUAGE: the locale's messages choose the texts.
  case "${DEMO_LANGUAGE:-}" in
    RU) export LC_MESSAGES=ru_RU.UTF-8 ;;
    EN) export LC_MESSAGES=en_US.UTF-8 ;;
  esac
  exec ../build-demo/tavimor
fi
rm -rf demo-run
cp -r examples/node demo-run
if [ -n "${DEMO_LANGUAGE:-}" ]; then
  printf 'LANGUAGE %s\n' "$DEMO_LANGUAGE" >>demo-run/tavimor.cfg
fi
cd demo-run
exec ../build-demo/tavimor
