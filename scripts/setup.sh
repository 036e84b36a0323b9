#!/usr/bin/env bash
# Installs, on Debian 12, whatever the build and the tests need and the machine lacks.
# Usage: scripts/setup.sh [run|test|web|screenshots|package]
#   test adds the test, benchmark and fuzzing tools, the desktop files' checkers and the web
#   page's compiler and browser; web only the latter; screenshots the X tools for screenshots;
#   package what the Debian package is made and checked with.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config zlib1g-dev qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic libpng-dev libwebp-dev libzstd-dev)
if [ "${1:-run}" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev clang-format-14 xvfb xauth python3)
  packages+=(desktop-file-utils appstream shared-mime-info libglib2.0-bin dpkg-dev lintian)
fi

# web: the page's compiler and, for its tests, the browser (and Node with npm to drive it).
if [ "${1:-run}" = web ] || [ "${1:-run}" = test ]; then
  packages+=(emscripten chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

if [ "${1:-run}" = package ]; then
  packages+=(dpkg-dev lintian)
fi

if [ "${1:-run}" = screenshots ]; then
  packages+=(xvfb xauth openbox xdotool imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
