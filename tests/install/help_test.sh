#!/usr/bin/env bash
# --help, -h and --version of the Linux program: taken anywhere on the command line, in any
# case, answered on standard output with status 0 (the first asked for), a write failure
# reported with status 1; a near miss is refused with the option it was near.
# Usage: help_test.sh <QuorvRun binary>
program=$(realpath "$1")
source "$(dirname "$0")/../support/test_preamble.sh"
cd "$work" || exit 1

# --- the usage and the version -----------------------------------------------------------
for arguments in "--help" "-h" "--help Auto KB 8" "Auto --help KB 8" "Auto KB 8 -H" "--HELP" \
    "--version" "--version --help" "Auto --Version"; do
    # shellcheck disable=SC2086
    timeout 10 "$program" $arguments </dev/null >out 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "'$arguments': exit status $status, expected 0"
    [ -s err ] && fail "'$arguments' wrote to standard error: $(cat err)"
    [ -e ZiraVEDO.txt ] && fail "'$arguments' made a run"
    case "$arguments" in
        --version* | *--Version*)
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

# --- near misses are refused before any run, naming the option meant ------------------------
for entry in "-help|unknown option -help; did you mean --help?" \
    "--help=x|--help takes no value; give it alone" \
    "--versions|unknown option --versions; did you mean --version?" \
    "-hx|unknown option -hx (QuorvRun --help lists the options)" \
    "-v|unknown option -v; did you mean --version?"; do
    arguments=${entry%%|*} expected=${entry#*|}
    timeout 10 "$program" Auto KB 8 "$arguments" </dev/null >out 2>err
    status=$?
    [ "$status" -eq 2 ] || fail "'$arguments': exit status $status, expected 2"
    [ "$(cat err)" = "QuorvRun: $expected" ] || fail "'$arguments': standard error: $(cat err)"
    [ -s out ] && fail "'$arguments' printed: $(cat out)"
    [ -e ZiraVEDO.txt ] && fail "'$arguments' made a run"
done

finish "help and version: all checks passed"
