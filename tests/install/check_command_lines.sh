#!/usr/bin/env bash
# The programs' command lines: --help and --version print and succeed without any display, an
# unknown option prints the usage and exits 2, a start without a display says so and exits 1.
# Usage: check_command_lines.sh PELLUMA PELLUMA_CLI VERSION SCRATCH_DIR
set -uo pipefail
pelluma=$1 cli=$2 version=$3 scratch=$4
mkdir -p "$scratch"
export XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_DATA_HOME="$scratch/data"
# No display: creating Qt's application object would abort, so every line below must be
# answered before it is made.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failed=0

expect() {  # expect STATUS STREAM TEXT -- COMMAND...
  local status=$1 stream=$2 text=$3
  shift 4
  "$@" >"$scratch/out" 2>"$scratch/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$scratch/$stream"; then
    echo "FAIL: $* exited $got (wanted $status) without '$text' on $stream" >&2
    cat "$scratch/out" "$scratch/err" >&2
    failed=1
  fi
}

expect 0 out "usage: pelluma [OPTION] [PICTURE]" -- "$pelluma" --help
expect 0 out "usage: pelluma [OPTION] [PICTURE]" -- "$pelluma" -h
expect 0 out "pelluma $version" -- "$pelluma" --version
expect 2 err "usage: pelluma" -- "$pelluma" --no-such-option
expect 2 err "only one picture" -- "$pelluma" one.qfo two.qfo
expect 1 err "pelluma: no display" -- "$pelluma"
expect 1 err "pelluma: no display" -- "$pelluma" picture.qfo
expect 1 err "pelluma: no display" -- env QT_QPA_PLATFORM=xcb "$pelluma"
expect 1 err "pelluma: no display" -- env DISPLAY=:987 "$pelluma"
expect 0 out "usage: pelluma-cli" -- "$cli" --help
expect 0 out "pelluma-cli $version" -- "$cli" --version
expect 2 err "usage: pelluma-cli" -- "$cli" --no-such-option
expect 2 err "usage: pelluma-cli" -- "$cli"
expect 2 err "usage: pelluma-cli thumbnail" -- "$cli" thumbnail only-one-argument
exit $failed
