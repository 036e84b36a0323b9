#!/usr/bin/env bash
# Builds pelluma and pelluma-cli (release; both land in build/release/src/) and starts pelluma
# in the current directory, where its palette.pen is read when there is one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run
cmake -S "$root" --preset release -DPELLUMA_BUILD_TESTS=OFF -DPELLUMA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target pelluma pelluma-cli
exec "$root/build/release/src/qt/pelluma" "$@"
