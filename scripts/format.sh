#!/usr/bin/env bash
# Formats the C++ sources with the tree's .clang-format, or with --check lists the files that
# differ from it and fails. The files are found on disk (no git needed, so a source tarball is
# checked too) and the formatter is clang-format 14 by its versioned name, which
# scripts/setup.sh test installs: another default clang-format would format differently.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
command -v "$format" >/dev/null || {
  echo "format.sh: $format is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
}
mapfile -t files < <(find src tests bench fuzz tools -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no C++ files found under src tests bench fuzz tools in $(pwd)" >&2
  exit 1
fi
if [ "${1:-}" = --check ]; then
  if ! report="$("$format" --dry-run --Werror "${files[@]}" </dev/null 2>&1)"; then
    differing="$(grep -Eo '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)"
    if [ -n "$differing" ]; then
      sed 's/^/not formatted: /' <<<"$differing" >&2
      echo "format.sh: run scripts/format.sh to format them" >&2
    else
      echo "$report" >&2
    fi
    exit 1
  fi
  echo "format.sh: ${#files[@]} files checked, all formatted"
else
  "$format" -i "${files[@]}" </dev/null
fi
