#!/usr/bin/env bash
# Command lines in, outcomes out, through the real program of either build (the Win32 one
# under Wine from a pipe): a run or a refusal, the exit status, the line on standard error,
# a results file or none. The keyword cases run as they always did, without a word.
# Usage: command_line_test.sh <program> [runner, e.g. wine]
source "$(dirname "$0")/support/test_preamble.sh"
program=$(realpath "$1")
shift
runner=("$@")
cd "$work" || exit 1

cpus=$(taskset -pc $$ | sed 's/.*: *//')
first=${cpus%%[-,]*}

# run <cpu list> <words...>: the program with its output in out and err, line ends as on Linux.
run() {
    local pin=$1
    shift
    timeout 120 taskset -c "$pin" "${runner[@]}" "$program" "$@" </dev/null >out.raw 2>err.raw
    status=$?
    tr -d '\r' <out.raw >out
    tr -d '\r' <err.raw >err
}

# words | exit status | standard error, exactly ("" for none) | sections written (0: no file)
cases=(
    # The keyword rules, as they always were: no word on standard error.
    'Auto, KB 8, msecs 1|0||1'
    'auto kb 7 msecs 1|0||1'
    'AUTO,KB,16,MSECS,1|0||1'
    'Anything KB 8 msecs 1 x|0||1'
    # Words starting with a dash that are no option, or malformed ones: refused before any run.
    'Auto --thread 1 KB 8 msecs 1|2|QuorvRun: unknown option --thread; did you mean --threads?|0'
    'Auto --latncy KB 8 msecs 1|2|QuorvRun: unknown option --latncy; did you mean --latency?|0'
    'Auto --latency=yes KB 8 msecs 1|2|QuorvRun: --latency takes no value; give it alone|0'
    'Auto --threads 1,1 KB 8 msecs 1|2|QuorvRun: --threads: the count 1 is given twice in "1,1" (each count makes one section)|0'
    '-v|2|QuorvRun: unknown option -v; did you mean --version?|0'
    '-latency Auto KB 8 msecs 1|2|QuorvRun: unknown option -latency; did you mean --latency?|0'
    'Auto,--laten KB 8 msecs 1|2|QuorvRun: unknown option --laten; did you mean --latency?|0'
    '--threads 1 --threads 1 Auto KB 8|2|QuorvRun: --threads is given twice; give it once|0'
    '--repeat 2 Auto KB 8 --repeat 2|2|QuorvRun: --repeat is given twice; give it once|0'
    'Auto KB 8 msecs 1 --|2|QuorvRun: unknown option -- (QuorvRun --help lists the options)|0'
    # Good options in every spelling: the run the other words ask for.
    '--threads=1 --repeat=2 Auto KB 8 msecs 1|0||4'
    'Auto,--latency,KB,8,msecs,1|0||2'
    'Auto KB 8 msecs 1 --threads,1|0||2'
    # Values the keyword rules read otherwise than typed: used as read, with a word.
    'Auto KB 8.5 msecs 1|0|QuorvRun: KB "8.5" is read as 8; sizes go up to 8 KB|1'
    'Auto KB 8 msecs 1e0|0|QuorvRun: MSECS "1E0" is read as 1; each test takes at least 1 msecs|1'
    # A negative number is the keyword rules' own, with today's word.
    'Auto KB 4 msecs -5|0|QuorvRun: ignored MSECS "-5": not a whole number above 0; each test takes at least 100 msecs|1'
    # Another results file, and one that cannot be opened.
    '--results other.txt Auto KB 8 msecs 1|0||0'
    '--results missing/x.txt Auto KB 8 msecs 1|1|Cannot open results file|0'
)

for entry in "${cases[@]}"; do
    IFS='|' read -r line expectedStatus expectedErr sections <<<"$entry"
    rm -f ZiraVEDO.txt other.txt
    # shellcheck disable=SC2086
    run "$first" $line
    [ "$status" -eq "$expectedStatus" ] || fail "[$line]: exit status $status, expected $expectedStatus ($(cat err))"
    [ "$(head -n 1 err)" = "$expectedErr" ] || fail "[$line]: standard error [$(cat err)], expected [$expectedErr]"
    if [ "$sections" -eq 0 ]; then
        [ -e ZiraVEDO.txt ] && fail "[$line]: a results file was written"
    else
        count=$(grep -ca 'seconds per test' ZiraVEDO.txt 2>/dev/null)
        [ "$count" = "$sections" ] || fail "[$line]: ${count:-no} sections in the file, expected $sections"
    fi
    if [ "$expectedStatus" -eq 2 ]; then
        [ "$(wc -l <err)" -eq 1 ] || fail "[$line]: $(wc -l <err) lines on standard error"
        [ -s out ] && fail "[$line]: printed on standard output: $(head -n 3 out)"
    fi
done

# The keyword cases print their rows: the 8 KB row of `Auto, KB 8, msecs 1`, at 0.001 s.
rm -f ZiraVEDO.txt
run "$first" Auto, KB 8, msecs 1
grep -qE '^ +8 +[0-9]+' out || fail "Auto, KB 8, msecs 1: no 8 KB row printed: $(cat out)"
grep -qa '      0.001 seconds per test' ZiraVEDO.txt || fail "Auto, KB 8, msecs 1: not 1 ms a test"

# --results: the file named, not the default one, whatever the case of the option.
rm -f ZiraVEDO.txt Other.TXT
run "$first" --RESULTS Other.TXT Auto KB 8 msecs 1
[ -s Other.TXT ] && grep -qa 'End of test' Other.TXT || fail "--RESULTS Other.TXT: no section in it"
[ -e ZiraVEDO.txt ] && fail "--results: the default file was written as well"

# --help and --version anywhere, with status 0 and no run.
for line in '--help' 'Auto KB 8 --help' '-h' 'Auto,-h'; do
    # shellcheck disable=SC2086
    run "$first" $line
    [ "$status" -eq 0 ] || fail "[$line]: exit status $status"
    [ "$(head -n 1 out)" = "Usage: QuorvRun [Auto] [KB nn] [msecs mm] [--latency] [--threads LIST] [--repeat N]" ] ||
        fail "[$line]: no usage: $(head -n 2 out)"
    grep -q -- '--results FILE' out || fail "[$line]: the usage names no --results"
done
run "$first" Auto --version KB 8
[ "$status" -eq 0 ] && [ "$(cat out)" = "QuorvRun (Windows Quorvin Memory Test) Version 3.12" ] ||
    fail "--version: status $status, $(cat out)"
[ -e ZiraVEDO.txt ] && fail "--help or --version made a run"

# Options are taken from the whole line, before the keywords' 1023 characters are cut; the cut
# is said.
rm -f ZiraVEDO.txt
long=$(printf 'x%.0s' $(seq 1100))
run "$first" Auto KB 4 msecs 1 "$long" --repeat 2
[ "$status" -eq 0 ] || fail "long line: exit status $status"
[ "$(grep -ca 'seconds per test' ZiraVEDO.txt)" -eq 2 ] || fail "long line: --repeat 2 beyond the cut not taken"
grep -q '^QuorvRun: the command line is cut to its first 1023 characters of 1119 for the keywords' err ||
    fail "long line: the cut is not said: $(cat err)"

# Thread counts that no size fits, on a process that may use four CPUs.
if [ "$(taskset -c "$cpus" nproc)" -ge 4 ]; then
    four=$(python3 -c "import os; print(','.join(map(str, sorted(os.sched_getaffinity(0))[:4])))")
    rm -f ZiraVEDO.txt
    run "$four" Auto --threads 4 KB 8 msecs 1
    [ "$status" -eq 2 ] || fail "--threads 4 KB 8: exit status $status"
    [ "$(cat err)" = "QuorvRun: --threads 4: no size of this run (the largest is 8 KB) gives every thread 4 KB; KB 16 is the smallest that does" ] ||
        fail "--threads 4 KB 8: $(cat err)"
    [ -e ZiraVEDO.txt ] && fail "--threads 4 KB 8: a results file was written"
else
    echo "skipped: thread counts that fit no size (fewer than four CPUs)"
fi

finish "all command-line cases passed"
