#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the release build, the web page (in
# Debian's chromium, headless), the core without threads, the sanitizer builds (address and
# undefined behaviour; threads, without the Qt host) and a clang build (each with warnings as
# errors), and short smoke runs of the benchmarks and the fuzzers so that they keep building.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
"$root/scripts/setup.sh" test
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "== format check"
scripts/format.sh --check

echo "== release build and tests"
cmake --preset release -DPELLUMA_BUILD_TESTS=ON -DPELLUMA_BUILD_BENCH=ON -DPELLUMA_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

echo "== web page build and its tests in the browser"
PELLUMA_JOBS="$jobs" scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/page-test.mjs build/web build/release/src/cli/pelluma-cli \
  build/release/tests/web/write_web_test_pictures "$(mktemp -d)"

echo "== the core without threads, as the web page has it: journal, recovery, replay and window tests"
cmake -S . -B build/single -G Ninja -DCMAKE_BUILD_TYPE=Release -DPELLUMA_SINGLE_THREAD=ON -DPELLUMA_BUILD_BENCH=OFF \
  -DPELLUMA_WERROR=ON >/dev/null
single_tests=(journal/journal_tests recovery/recovery_tests painting/painting_tests app/app_tests)
cmake --build build/single -j "$jobs" --target "${single_tests[@]##*/}"
single_state="$(mktemp -d)"
for t in "${single_tests[@]}"; do
  (cd "build/single/tests/$(dirname "$t")" && XDG_CONFIG_HOME="$single_state/config" XDG_STATE_HOME="$single_state/state" \
    "./$(basename "$t")" --gtest_brief=1)
done

echo "== address and undefined-behaviour sanitizer build and tests"
cmake --preset asan -DPELLUMA_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

echo "== thread sanitizer build and tests (the painting core and the headless tool)"
cmake --preset tsan -DPELLUMA_WERROR=ON >/dev/null
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp" ctest --test-dir build/tsan --output-on-failure -j "$jobs"

echo "== clang build and tests"
cmake --preset clang -DPELLUMA_WERROR=ON >/dev/null
cmake --build build/clang -j "$jobs"
ctest --test-dir build/clang --output-on-failure -j "$jobs"

echo "== benchmark smoke run"
benches=$(find build/release/bench -type f -perm -u+x -name '*_bench' | sort)
[ -n "$benches" ] || { echo "no benchmarks were built" >&2; exit 1; }
for bench in $benches; do
  "$bench" --benchmark_min_time=0.01 >/dev/null
  echo "ok $bench"
done

echo "== fuzzer smoke run"
# Each fuzzer for a few seconds from its own seeds (scripts/fuzz.sh runs a real campaign); a
# crash stops the tests, its input kept in build/fuzz/smoke-findings. The scratch folders are in
# memory where they can be, as the window saves and journals with every sync.
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$jobs"
fuzzers=$(find build/fuzz/fuzz -type f -perm -u+x -name '*_fuzzer' | sort)
[ -n "$fuzzers" ] || { echo "no fuzzers were built" >&2; exit 1; }
if [ -d /dev/shm ] && [ -w /dev/shm ]; then smoke="$(mktemp -d -p /dev/shm)"; else smoke="$(mktemp -d)"; fi
findings="$root/build/fuzz/smoke-findings"
mkdir -p "$findings"
python3 scripts/make_fuzz_corpus.py "$smoke/seeds" >/dev/null
build/fuzz/fuzz/journal/make_journal_seeds "$smoke/seeds/journal" >/dev/null
for fuzzer in $fuzzers; do
  name="$(basename "$fuzzer" _fuzzer)"
  mkdir -p "$smoke/$name"
  if ! TMPDIR="$smoke" "$fuzzer" -max_total_time=5 -artifact_prefix="$findings/$name-" \
      "$smoke/$name" "$smoke/seeds/$name" >"$smoke/$name.log" 2>&1; then
    tail -n 40 "$smoke/$name.log"
    echo "fuzzer $name failed; its input is in $findings" >&2
    exit 1
  fi
  echo "ok $name: $(grep -Eo '^Done [0-9]+ runs' "$smoke/$name.log")"
done
rm -rf "$smoke"
echo "== all tests passed"
