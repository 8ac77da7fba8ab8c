#!/usr/bin/env bash
# Builds the fuzz targets with clang (in build-fuzz) and runs each one for the
# given number of seconds over its seed corpus, its regression inputs and a
# working corpus kept in <build>/corpus, which grows from run to run.
# Prints each target's runs and coverage; an input that finds a fault is left
# in <build>/artifacts/<target>/ and makes the script fail.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]     (default: 20 seconds, every target)
#
# FUZZ_ARGS adds libFuzzer options (e.g. FUZZ_ARGS="-max_len=65536").
# FUZZ_JOBS runs that many targets side by side (default 1).
# FUZZ_BUILD_DIR names a clang build with TAVIMOR_FUZZ on to use as it is
# configured (the test command's sanitizer build) instead of build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
shift || true
jobs="${FUZZ_JOBS:-1}"
dir="${FUZZ_BUILD_DIR:-build-fuzz}"
if [ -z "${FUZZ_BUILD_DIR:-}" ]; then
  scripts/install-deps.sh fuzz
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVIMOR_WERROR=ON -DTAVIMOR_FUZZ=ON >/dev/null
fi
ninja -C "$dir" fuzz_targets >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in fuzz/corpus/*/; do targets+=("$(basename "$t")"); done
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# One target: its log in <build>/fuzz-<target>.log, "ok" or "FAULT" in .result.
fuzz_one() {
  local t=$1 work="$dir/corpus/$1" artifacts="$dir/artifacts/$1/"
  mkdir -p "$work" "$artifacts"
  local inputs=("$work" "fuzz/corpus/$t")
  [ -d "fuzz/regressions/$t" ] && inputs+=("fuzz/regressions/$t")
  # shellcheck disable=SC2086
  if "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" ${FUZZ_ARGS:-} "${inputs[@]}" \
    >"$dir/fuzz-$t.log" 2>&1; then
    echo ok >"$dir/fuzz-$t.result"
  else
    echo FAULT >"$dir/fuzz-$t.result"
  fi
}

running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait

failed=()
printf '%-18s %-6s %12s %14s %8s %8s\n' target result runs "edges" features corpus
for t in "${targets[@]}"; do
  log="$dir/fuzz-$t.log"
  result=$(cat "$dir/fuzz-$t.result")
  [ "$result" = ok ] || failed+=("$t")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  total=$(sed -n 's/.*Loaded [0-9]* modules *(\([0-9]*\) inline 8-bit counters).*/\1/p' "$log" | head -1)
  printf '%-18s %-6s %12s %14s %8s %8s\n' "$t" "$result" "${runs:-?}" "${cov:-?}/${total:-?}" \
    "${ft:-?}" "$(find "$dir/corpus/$t" -type f | wc -l)"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Faults found by: ${failed[*]} (inputs in $dir/artifacts, logs in $dir/fuzz-*.log)" >&2
  exit 1
fi
