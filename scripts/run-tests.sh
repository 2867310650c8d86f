#!/usr/bin/env bash
# `make test`'s last step: the tests of the four trees in one CTest, so that one scheduler
# runs JOBS of them at once and keeps each test's properties (RUN_SERIAL, RESOURCE_LOCK,
# PROCESSORS, COST; tests/CMakeLists.txt) across all trees, under the Wine setup the Win32
# tree needs. The trees share test names, so a failure is named with its tree at the end.
# Usage: run-tests.sh JOBS
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${QR_UNDER_WINE:-}" ]; then
  QR_UNDER_WINE=1 exec "$top/scripts/with-wine.sh" "$top/scripts/run-tests.sh" "$@"
fi
jobs=$1
build=$top/build
trees=(native asan fuzz win32)
for tree in "${trees[@]}"; do echo "subdirs(\"$tree\")"; done >"$build/CTestTestfile.cmake"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 && exit 0
status=$?
failed=$build/Testing/Temporary/LastTestsFailed.log
[ -f "$failed" ] || exit $status
# CTest numbers the tests tree after tree, in the order of the subdirs above.
echo "The failed tests by tree:"
first=1
for tree in "${trees[@]}"; do
  count=$(ctest --test-dir "$build/$tree" -N 2>/dev/null | sed -n 's/^Total Tests: //p')
  last=$((first + ${count:-0} - 1))
  while IFS=: read -r number name; do
    [ "$number" -ge "$first" ] && [ "$number" -le "$last" ] && echo "  $tree: $name"
  done <"$failed"
  first=$((last + 1))
done
exit $status
