#!/usr/bin/env bash
# The whole-process benchmark: builds tavimor and bench/process_bench in
# build-bench, then times start-up and a request on generated nodes of
# 100,000 and 1,000,000 areas against mawk and grep over the same files.
#   scripts/bench.sh [RUNS [AREAS...]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/install-deps.sh bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_TESTS=ON \
  -DTAVIMOR_BENCHMARKS=ON >/dev/null
ninja -C build-bench -j2 tavimor process_bench >/dev/null
runs="${1:-5}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
for n in "${sizes[@]}"; do
  build-bench/process_bench -n "$n" -r "$runs" -p "$root/build-bench/tavimor"
done
