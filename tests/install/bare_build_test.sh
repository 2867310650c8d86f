#!/usr/bin/env bash
# A machine without the test and bench packages: with GoogleTest, Google Benchmark and
# clang-format hidden from CMake, the configure still builds QuorvRun and QuorvReport (and
# no test or benchmark), the two programs measure and read a run, and a configure that asks
# for the tests stops. A fresh machine has the GoogleTest sources but neither of the other
# two: its configure goes through with the tests that need no more.
# Usage: bare_build_test.sh <source dir> <scratch build dir> <jobs>
source "$(dirname "$0")/../support/test_preamble.sh"
source=$1 build=$2 jobs=$3

fresh=(-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_ClangFormat=ON)
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GoogleTestSources=ON "${fresh[@]}")
rm -rf "$build"
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release "${hidden[@]}" >"$build.log" 2>&1 ||
    { cat "$build.log" >&2; echo "FAIL: the configure stops without the test packages" >&2; exit 1; }
grep -q 'GoogleTest not found' "$build.log" || fail "the configure does not say the tests are left out"
cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 ||
    { tail -30 "$build.log" >&2; echo "FAIL: the build fails without the test packages" >&2; exit 1; }
for program in QuorvRun QuorvReport; do
    [ -x "$build/$program" ] || fail "$program was not built"
done
extra=$(cd "$build" && find . -maxdepth 1 -type f -perm -u+x \( -name 'test_*' -o -name '*_bench' \))
[ -z "$extra" ] || fail "tests or benchmarks were built: $extra"
tests=$(ctest --test-dir "$build" -N 2>/dev/null | awk '/^Total Tests:/ { print $3 }')
[ "${tests:-0}" -eq 0 ] || fail "$tests tests were configured without GoogleTest"

mkdir "$build/run" && cd "$build/run" || exit 1
timeout 60 "$build/QuorvRun" Auto KB 8 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "QuorvRun Auto KB 8 msecs 1: exit status $status ($(cat err))"
grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "QuorvRun wrote no complete section"
timeout 60 "$build/QuorvReport" ZiraVEDO.txt </dev/null >report 2>err
status=$?
[ "$status" -eq 0 ] || fail "QuorvReport on the new results file: exit status $status ($(cat err))"
grep -q '^ZiraVEDO.txt #1 .* 2 rows  completed ' report || fail "QuorvReport does not list the run: $(cat report)"
cd / || exit 1

# GoogleTest there, Google Benchmark and clang-format not: the tests join in, less the
# format check.
rm -rf "$build.fresh"
if cmake -S "$source" -B "$build.fresh" "${fresh[@]}" >"$build.log" 2>&1; then
    listed=$(ctest --test-dir "$build.fresh" -N 2>/dev/null)
    grep -q 'terminal_batch' <<< "$listed" || fail "with GoogleTest there, the tests did not join in"
    grep -q 'Format.ClangFormat' <<< "$listed" && fail "the format check joined in without clang-format"
else
    cat "$build.log" >&2
    fail "the configure stops with GoogleTest but without Google Benchmark and clang-format"
fi
rm -rf "$build.fresh"

# `make test` asks for the tests: then a missing package stops the configure.
rm -rf "$build.required"
if cmake -S "$source" -B "$build.required" -DQR_REQUIRE_TESTS=ON "${hidden[@]}" >"$build.log" 2>&1; then
    fail "a configure that asks for the tests went on without GoogleTest"
fi
rm -rf "$build" "$build.required" "$build.log"

finish "a build without the test packages: all checks passed"
