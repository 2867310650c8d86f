#!/usr/bin/env bash
# `make run`: the Makefile installs only the run-time packages and calls run-pinned.sh, which
# pins the program to one core (RUN_CPU, or the last one allowed), says so in one line first,
# and after a completed run says where the results are and what comes next.
# Usage: run_pinned_test.sh <source dir> <QuorvRun binary>
source "$(dirname "$0")/../support/test_preamble.sh"
source=$(realpath "$1") program=$(realpath "$2")
script=$source/scripts/run-pinned.sh

# The recipe of `make run` as make would carry it out (nothing is run).
recipe=$(make -n -C "$source" run ARGS="KB 8" 2>&1)
grep -qE 'install-deps\.sh run$' <<< "$recipe" || fail "make run does not install the run-time list: $recipe"
grep -qE 'install-deps\.sh( all)?$' <<< "$recipe" && fail "make run installs the test packages: $recipe"
grep -qF 'scripts/run-pinned.sh build/native/QuorvRun Auto --latency KB 8' <<< "$recipe" ||
    fail "make run does not run the program through run-pinned.sh: $recipe"
grep -qE 'install-deps\.sh run$' <<< "$(make -n -C "$source" report 2>&1)" ||
    fail "make report does not install the run-time list"
# Both build the two programs and nothing else (no tests, no benchmarks), through the quiet
# build checked below.
for target in run report; do
    # The recipe's lines with their continuations joined.
    lines=$(make -n -C "$source" $target 2>&1 | sed -e ':a' -e '/\\$/N; s/\\\n//; ta')
    grep -qE '^scripts/build-tree\.sh build/native .* --target QuorvRun QuorvReport$' <<< "$lines" ||
        fail "make $target does not build just the two programs: $lines"
done

# The quiet build on a project of its own: one line when it builds, then nothing; the whole
# log and a failure when it does not.
mkdir -p "$work/project"
cat > "$work/project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.18)
project(Probe LANGUAGES CXX)
add_executable(probe probe.cpp)
PROJECT
echo 'int main() { return 0; }' > "$work/project/probe.cpp"
(cd "$work/project" && "$source/scripts/build-tree.sh" "$work/project/build" "Building probe" \
    -DCMAKE_BUILD_TYPE=Release -- -j 2 --target probe) >"$work/build.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "quiet build: exit status $status: $(cat "$work/build.out")"
[ "$(cat "$work/build.out")" = "Building probe" ] || fail "quiet build said: $(cat "$work/build.out")"
[ -x "$work/project/build/probe" ] || fail "quiet build: no program built"
grep -q 'Built target probe' "$work/project/build/build.log" || fail "quiet build: no log kept"
echo 'int main() { return missing_name; }' > "$work/project/probe.cpp"
(cd "$work/project" && "$source/scripts/build-tree.sh" "$work/project/build" "Building probe" \
    -DCMAKE_BUILD_TYPE=Release -- -j 2 --target probe) >"$work/build.out" 2>&1
status=$?
[ "$status" -ne 0 ] || fail "quiet build of a broken file: exit status 0"
grep -q 'missing_name' "$work/build.out" || fail "quiet build of a broken file: no compiler error shown"
[ "$(head -n 1 "$work/build.out")" = "Building probe" ] || fail "quiet build of a broken file: $(head -n 1 "$work/build.out")"

# A stand-in program that tells where it ran, with what, and ends as told.
cat > "$work/probe" <<'PROBE'
#!/bin/sh
awk '/^Cpus_allowed_list:/ { print "cpus " $2 }' /proc/self/status
echo "words $*"
exit "${PROBE_STATUS:-0}"
PROBE
chmod +x "$work/probe"
cd "$work" || exit 1

RUN_CPU=0 "$script" "$work/probe" Auto KB 8 >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "RUN_CPU=0: exit status $status ($(cat err))"
[ "$(sed -n 1p out)" = "Measuring on CPU 0 alone (RUN_CPU=n picks another one)" ] ||
    fail "RUN_CPU=0: first line: $(sed -n 1p out)"
[ "$(sed -n 2p out)" = "cpus 0" ] || fail "RUN_CPU=0: the program ran on $(sed -n 2p out)"
[ "$(sed -n 3p out)" = "words Auto KB 8" ] || fail "RUN_CPU=0: the program got $(sed -n 3p out)"
[ "$(sed -n 4p out)" = "The results are in $work/ZiraVEDO.txt; next: make report turns them into report.html" ] ||
    fail "RUN_CPU=0: last line: $(sed -n 4p out)"
[ "$(wc -l < out)" -eq 4 ] || fail "RUN_CPU=0: more lines than expected: $(cat out)"

# By default the last core this process may use.
last=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | sed 's/.*-//' | sort -n | tail -n 1)
"$script" "$work/probe" Auto >out 2>err
[ "$(sed -n 1p out)" = "Measuring on CPU $last alone (RUN_CPU=n picks another one)" ] &&
    [ "$(sed -n 2p out)" = "cpus $last" ] || fail "default core: $(cat out err)"

# A cancelled or failed run: its own status, and no word of results to look at.
PROBE_STATUS=2 RUN_CPU=0 "$script" "$work/probe" Auto >out 2>err
status=$?
[ "$status" -eq 2 ] || fail "cancelled run: exit status $status, expected 2"
grep -q 'results are in' out && fail "cancelled run: points at results: $(cat out)"

# The real program, end to end.
RUN_CPU=0 "$script" "$program" Auto KB 8 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "QuorvRun through run-pinned.sh: exit status $status ($(cat err))"
grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "QuorvRun through run-pinned.sh wrote no complete section"
tail -n 1 out | grep -qF "The results are in $work/ZiraVEDO.txt" || fail "QuorvRun through run-pinned.sh: $(tail -n 2 out)"

finish "make run on one core: all checks passed"
