#!/usr/bin/env bash
# Builds pelluma (release) and starts it in the current directory, where palette.pen lives.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" run
cmake -S "$root" --preset release -DPELLUMA_BUILD_TESTS=OFF -DPELLUMA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target pelluma
exec "$root/build/release/src/qt/pelluma" "$@"
