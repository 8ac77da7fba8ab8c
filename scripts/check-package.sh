#!/usr/bin/env bash
# Builds the program alone (no test libraries) and its Debian package, or
# makes the package from the build directory given (built already), then
# checks the package: unpacked into a temporary root it holds the program,
# manual pages, README and example node; the unpacked program answers
# --version with the package's version; lintian finds no error; mandoc finds
# nothing above style level in the manual pages.
#
#   scripts/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
echo "== Debian package"
if [ $# -eq 0 ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVIMOR_WERROR=ON \
    -DTAVIMOR_TESTS=OFF -DTAVIMOR_BENCHMARKS=OFF >/dev/null
fi
ninja -C "$dir" tavimor docs
rm -f "$dir"/tavimor_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$dir/CPackConfig.cmake")
deb="$dir/tavimor_${version}_$(dpkg --print-architecture).deb"
fail() {
  echo "check-package: $*" >&2
  exit 1
}
[ -f "$deb" ] || fail "no package $deb"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
dpkg-deb -f "$deb" Depends | grep -q libncursesw || fail "Depends does not name ncursesw"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for f in usr/bin/tavimor usr/share/man/man1/tavimor.1.gz usr/share/man/man5/tavimor.cfg.5.gz \
  usr/share/doc/tavimor/README.md usr/share/doc/tavimor/copyright \
  usr/share/doc/tavimor/changelog.gz usr/share/doc/tavimor/examples/node/tavimor.cfg \
  usr/share/doc/tavimor/examples/node/netmail; do
  [ -e "$root/$f" ] || fail "$f missing from the package"
done
answer=$("$root/usr/bin/tavimor" --version | head -n 1)
[ "$answer" = "tavimor $version" ] || fail "unpacked tavimor --version said '$answer'"
echo "unpacked: $answer; Depends: $(dpkg-deb -f "$deb" Depends)"

# lintian warns that it runs as root in CI; only its findings matter here.
lintian_ok=true
report=$(lintian --fail-on error --info "$deb" 2>&1) || lintian_ok=false
printf '%s\n' "$report" | grep -v 'root privileges' || true
$lintian_ok || fail "lintian reports errors"
for page in man1/tavimor.1 man5/tavimor.cfg.5; do
  gzip -dc "$root/usr/share/man/$page.gz" | mandoc -T lint -W warning ||
    fail "mandoc reports warnings in $page"
done
echo "package check passed: $deb"
