#!/usr/bin/env bash
# Formats every C++ source of the project with the tree's .clang-format.
#   scripts/format.sh          formats the files in place
#   scripts/format.sh --check  changes nothing; fails and names the files that differ
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fix
if [ "${1:-}" = "--check" ]; then
  mode=check
elif [ $# -gt 0 ]; then
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
fi

if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')
[ ${#files[@]} -gt 0 ] || exit 0

if [ "$mode" = fix ]; then
  clang-format -i -- "${files[@]}"
  exit 0
fi

differ=()
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror -- "$f" >/dev/null 2>&1; then
    differ+=("$f")
  fi
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "These files are not formatted (run scripts/format.sh):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "format: ${#files[@]} files checked"
