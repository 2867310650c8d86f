#!/usr/bin/env bash
# The options taken before the keywords, through the real program: a malformed value is
# refused before any run (status 2, one line on standard error, no results file), in batch
# and interactive mode alike; a good one stands anywhere; --threads follows the CPUs the
# process may use.
# Usage: options_test.sh <QuorvRun binary>
program=$(realpath "$1")
source "$(dirname "$0")/../support/test_preamble.sh"

cd "$work" || exit 1

# command line | the line expected on standard error
refused=(
    'Auto --threads x|QuorvRun: --threads: "x" is not a thread count (a count, all, or counts separated by commas)'
    '--threads x|QuorvRun: --threads: "x" is not a thread count (a count, all, or counts separated by commas)'
    'Auto KB 8 --threads|QuorvRun: --threads needs a list of thread counts (a count, all, or counts separated by commas)'
    'Auto --threads 0 KB 8|QuorvRun: --threads: 0 threads, but this process may use 1 to 1 CPUs'
    'Auto --threads 1,2 KB 8|QuorvRun: --threads: 2 threads, but this process may use 1 to 1 CPUs'
    'Auto --repeat 0|QuorvRun: --repeat: "0" is not a number of runs from 1 to 100'
    '--latency Auto --repeat|QuorvRun: --repeat needs a number of runs'
)
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[-,].*//')
for entry in "${refused[@]}"; do
    line=${entry%%|*} expected=${entry#*|}
    # shellcheck disable=SC2086
    timeout 60 taskset -c "$cpu" "$program" $line </dev/null >out 2>err
    status=$?
    [ "$status" -eq 2 ] || fail "[$line]: exit status $status, expected 2"
    [ "$(cat err)" = "$expected" ] || fail "[$line]: standard error [$(cat err)], expected [$expected]"
    [ "$(wc -l < err)" -eq 1 ] || fail "[$line]: $(wc -l < err) lines on standard error"
    [ -s out ] && fail "[$line]: printed on standard output: $(cat out)"
    [ -e ZiraVEDO.txt ] && fail "[$line]: a results file was written"
    rm -f ZiraVEDO.txt
done

# Good options anywhere: the run is the one the other words ask for.
for line in '--latency Auto KB 8 msecs 1' 'Auto KB --latency 8 msecs 1' \
    'Auto KB 8 msecs 1 --threads 1 --repeat 2' 'KB 8 msecs --latency 1 Auto'; do
    rm -f ZiraVEDO.txt
    # shellcheck disable=SC2086
    timeout 120 taskset -c "$cpu" "$program" $line </dev/null >out 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "[$line]: exit status $status, expected 0 ($(cat err))"
    [ -s err ] && fail "[$line]: standard error: $(cat err)"
    grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "[$line]: no complete section"
done
grep -qaE '^ +4  +[0-9]' ZiraVEDO.txt || fail "no 4 KB row with the options in the way"

# Six words after the options are taken: the sixth does not ask for batch mode, so the
# interactive program is asked for, which needs a terminal.
timeout 60 "$program" x y z w v --latency Auto </dev/null >out 2>err
status=$?
[ "$status" -eq 2 ] && grep -q 'interactive use needs a terminal' err ||
    fail "six words: status $status, $(cat err)"

finish "all option checks passed"
