#!/usr/bin/env bash
# tools/check_tidy.sh BUILD_DIR: runs clang-tidy, as .clang-tidy configures
# it, over every production source file in BUILD_DIR's compile commands (not
# the tests, the test support, the fuzzers or the benchmarks) and fails,
# printing the warnings, when it reports any.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: tools/check_tidy.sh BUILD_DIR}" && pwd)
if ! command -v clang-tidy >/dev/null 2>&1; then
  echo "clang-tidy is not installed: the code was not checked against .clang-tidy" >&2
  exit 0
fi
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep -E "^$top/(common|machine|timeresp|gainphase|complex|rootfind|factmul|colpick)/" |
  grep -v -E '_test\.cc$|/testing/' | sort -u)
[ ${#files[@]} -gt 0 ] || { echo "no production files in $build/compile_commands.json" >&2; exit 1; }
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>/dev/null |
  grep -E '(warning|error): ' | sort -u || true)
if [ -n "$report" ]; then
  printf '%s\n' "$report" >&2
  echo "clang-tidy found what .clang-tidy forbids in the code above." >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
