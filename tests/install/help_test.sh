#!/usr/bin/env bash
# --help, -h and --version of the Linux program: taken only as the exact first argument,
# answered on standard output with status 0, a write failure reported with status 1; any
# other command line goes to the keyword rules as before.
# Usage: help_test.sh <QuorvRun binary>
program=$(realpath "$1")
source "$(dirname "$0")/../support/test_preamble.sh"
cd "$work" || exit 1

# --- the usage and the version -----------------------------------------------------------
for arguments in "--help" "-h" "--help Auto KB 8" "--version" "--version --help"; do
    # shellcheck disable=SC2086
    timeout 10 "$program" $arguments </dev/null >out 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "'$arguments': exit status $status, expected 0"
    [ -s err ] && fail "'$arguments' wrote to standard error: $(cat err)"
    [ -e ZiraVEDO.txt ] && fail "'$arguments' made a run"
    case "$arguments" in
        --version*)
            [ "$(cat out)" = "QuorvRun (Windows Quorvin Memory Test) Version 3.12" ] ||
                fail "'$arguments' printed: $(cat out)" ;;
        *)
            for word in 'Usage: QuorvRun [Auto] [KB nn] [msecs mm]' '  Auto ' '  KB nn ' \
                '  msecs mm ' ZiraVEDO.txt ESC Ctrl-C F10 '  0  ' '  1  ' '  2  '; do
                grep -qF -- "$word" out || fail "'$arguments': the usage lacks '$word'"
            done ;;
    esac
done
cmp -s <("$program" --help) <("$program" -h) || fail "-h and --help print different texts"
# What the keyword rules do with KB: 1 to 7 give the 4 KB row, and an unusable value is
# ignored with a warning; the usage says so rather than asking for "at least 4".
usage=$("$program" --help)
grep -qF 'at least 4' <<< "$usage" && fail "the usage asks for a KB of at least 4, but 1 to 7 give 4 KB"
grep -qF '1 to 7 gives 4 KB alone' <<< "$usage" || fail "the usage does not say what KB 1 to 7 give"
grep -qF 'is not a whole number above 0 is ignored' <<< "$usage" || fail "the usage does not say an unusable value is ignored"
[ "$(wc -L < <("$program" --help))" -le 90 ] || fail "the usage has lines over 90 columns"

# --- standard output cannot be written ---------------------------------------------------
for arguments in --help --version; do
    timeout 10 "$program" "$arguments" </dev/null >/dev/full 2>err
    status=$?
    [ "$status" -eq 1 ] || fail "'$arguments' to a full device: exit status $status, expected 1"
    grep -q '^QuorvRun: cannot write to standard output' err ||
        fail "'$arguments' to a full device: no message on standard error: $(cat err)"
done

# --- any other word goes to the keyword rules ----------------------------------------------
# Without a batch keyword the program wants a terminal, which this test does not give it.
for arguments in "--HELP" "-H" "--Version" "-help" "--help=x" "--versions" "-hx"; do
    timeout 10 "$program" "$arguments" </dev/null >out 2>err
    status=$?
    [ "$status" -eq 2 ] || fail "'$arguments': exit status $status, expected 2 (interactive)"
    grep -q 'interactive use needs a terminal' err ||
        fail "'$arguments' was not taken as an interactive start: $(cat err)"
    grep -q 'Usage' out && fail "'$arguments' printed the usage"
done

# Not the first argument: a batch run, help words ignored like any word starting with '-'.
timeout 60 "$program" Auto --help KB 8 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "'Auto --help KB 8': exit status $status, expected 0"
grep -q 'Usage' out && fail "'Auto --help KB 8' printed the usage"
[ "$(grep -cE '^ +(4|8) ' out)" -eq 2 ] || fail "'Auto --help KB 8' did not measure 2 rows: $(cat out)"
grep -q 'End of test' ZiraVEDO.txt || fail "'Auto --help KB 8' wrote no complete section"

finish "help and version: all checks passed"
