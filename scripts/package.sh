#!/usr/bin/env bash
# Makes the Debian package of pelluma: a release build without tests, then `cpack -G DEB`.
# Usage: scripts/package.sh [OUT_DIR]   (default: build/package; prints the .deb's path)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build/package}")"
build="$root/build/deb"

bash "$root/scripts/setup.sh" package
# Debian's own build flags with every hardening feature, from a fresh build folder so they apply.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPELLUMA_BUILD_TESTS=OFF -DPELLUMA_BUILD_BENCH=OFF -DPELLUMA_BUILD_FUZZ=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-6}"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/pelluma_*.deb
