#!/usr/bin/env bash
# Builds the web page into build/web/ (index.html, its script and style, pelluma.js and
# pelluma.wasm): the core compiled by Debian's emscripten, installed by scripts/setup.sh web.
# Serve it with: python3 -m http.server -d build/web
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" web
# emscripten's tools need Debian's Node modules, also when another Node comes first on PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
jobs="${PELLUMA_JOBS:-$(nproc)}"
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUMA_WEB=ON \
  -DPELLUMA_WERROR=ON -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG" >/dev/null
cmake --build build/web-build -j "$jobs" --target pelluma_web
mkdir -p build/web
cp build/web-build/src/web/pelluma.js build/web-build/src/web/pelluma.wasm build/web/
cp src/web/page/* build/web/
echo "build/web: $(du -cb build/web/* | tail -1 | cut -f1) bytes"
