#!/usr/bin/env bash
# Installs the Debian packages that building (argument "build"), building,
# testing and packaging (no argument, or "test") or fuzzing ("fuzz": clang and
# its sanitizer and libFuzzer runtime) need, when missing; "bench" adds what
# scripts/bench.sh compares the program with.
set -euo pipefail
build=(cmake ninja-build g++ pkg-config libncurses-dev)
test=(libvterm-dev libgtest-dev libbenchmark-dev crashmail dpkg-dev file lintian mandoc clang libclang-rt-dev locales)
fuzz=(clang libclang-rt-dev)
bench=(mawk grep)
case "${1:-test}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}") ;;
  fuzz) packages=("${build[@]}" "${fuzz[@]}") ;;
  bench) packages=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
  *)
    echo "usage: $0 [build|test|fuzz|bench]" >&2
    exit 2
    ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
