#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted by the checked-in .clang-format.
# With --fix it formats them instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/tavolle-format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/tavolle-format.$$ | cut -d: -f1 | sort -u |
    sed 's/^/not formatted: /' >&2
  rm -f /tmp/tavolle-format.$$
  echo "check-format: run ./scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/tavolle-format.$$
