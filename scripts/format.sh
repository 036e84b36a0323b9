#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format, or with --check lists the files that
# differ from it and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
format="$(command -v clang-format-14 || command -v clang-format)"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  "$format" --dry-run --Werror "${files[@]}" 2>&1 | grep -Eo '^[^:]+:[0-9]+' | cut -d: -f1 | sort -u | sed 's/^/not formatted: /' || true
  "$format" --dry-run --Werror "${files[@]}" >/dev/null 2>&1
else
  "$format" -i "${files[@]}"
fi
