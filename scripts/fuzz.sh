#!/usr/bin/env bash
# Runs every fuzzer at once, each as one libFuzzer fork job on a core of its own, for SECONDS
# (default 60), each on its own corpus folder grown from the seeds make_fuzz_corpus.py writes.
# Prints the runs each fuzzer made and every crash file it left.
#
#   scripts/fuzz.sh [SECONDS]
#   PELLUMA_FUZZ_FORKS=N   fork jobs per fuzzer (default 1)
#   PELLUMA_FUZZ_DIR=DIR   where corpora, findings and logs are kept (default build/fuzz/campaign);
#                          corpora are kept between campaigns, so a later one goes on from them.
# Exits non-zero when a fuzzer found a crash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
forks="${PELLUMA_FUZZ_FORKS:-1}"
dir="$(realpath -m "${PELLUMA_FUZZ_DIR:-build/fuzz/campaign}")"

mkdir -p "$dir"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j "$(nproc)" >"$dir/build.log" 2>&1 || { tail -n 30 "$dir/build.log" >&2; exit 1; }
python3 scripts/make_fuzz_corpus.py "$dir/seeds" >/dev/null
build/fuzz/fuzz/journal/make_journal_seeds "$dir/seeds/journal" >/dev/null

# Inputs longer than these say little new: four picture records (two for the replays, whose
# runs cost more), a palette and some actions, a few hundred window actions.
declare -A max_len=([picture]=40000 [replay]=16392 [banded_replay]=16392 [palette]=700 [palette_window]=700 [window]=2048
  [journal]=100000)

# The fuzzers work in scratch folders of their own under this one (see fuzz/support); in
# memory where it can be, as every save is synced.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch="$(mktemp -d -p /dev/shm)"; else scratch="$(mktemp -d)"; fi
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait
  rm -rf "$scratch"
}
trap stop EXIT

names=()
for fuzzer in build/fuzz/fuzz/*/*_fuzzer; do
  name="$(basename "$fuzzer" _fuzzer)"
  names+=("$name")
  mkdir -p "$dir/corpus/$name" "$dir/findings/$name" "$dir/seeds/$name"
  TMPDIR="$scratch" "$fuzzer" -fork="$forks" -ignore_crashes=1 -max_total_time="$seconds" -timeout=30 \
    -max_len="${max_len[$name]:-4096}" -artifact_prefix="$dir/findings/$name/" \
    "$dir/corpus/$name" "$dir/seeds/$name" >"$dir/$name.log" 2>&1 &
  pids+=("$!")
done
echo "fuzzing ${names[*]} for $seconds s, $forks job(s) each; logs in $dir"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
pids=()

found=0
for name in "${names[@]}"; do
  # The fork driver's last progress line: "#RUNS: cov: … corp: N … oom/timeout/crash: A/B/C …"
  last="$(grep -E '^#[0-9]+: cov:' "$dir/$name.log" | tail -n 1 || true)"
  runs="$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")"
  corpus="$(sed -nE 's/.* corp: ([0-9]+).*/\1/p' <<<"$last")"
  faults="$(sed -nE 's#.*oom/timeout/crash: ([0-9/]+).*#\1#p' <<<"$last")"
  printf '%-14s %12s runs  corpus %6s  oom/timeout/crash %s\n' "$name" "${runs:-?}" "${corpus:-?}" "${faults:-?}"
  for crash in "$dir/findings/$name"/*; do
    [ -e "$crash" ] || continue
    echo "  found: $crash"
    found=1
  done
done
[ "$found" = 0 ] && [ "$status" = 0 ]
