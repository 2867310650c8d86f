#!/usr/bin/env bash
# QuorvRun.exe started from a command prompt (wine cmd /c): a batch run prints its Running
# Log there as the Linux program prints it to a pipe, CR LF line ends and all, and keeps its
# exit status; --help and --version print there with status 0; a refusal is one line there,
# status 2, no run.
# Usage: console_test.sh <QuorvRun.exe>
source "$(dirname "$0")/../support/test_preamble.sh"
program=$(realpath "$1")
exe="Z:${program//\//\\}"
cd "$work" || exit 1

prompt() {
    timeout 120 wine cmd /c "$exe $*" </dev/null >out.raw 2>err.raw
    status=$?
    tr -d '\r' <out.raw >out
    tr -d '\r' <err.raw >err
}

prompt Auto KB 64 msecs 5
[ "$status" -eq 0 ] || fail "Auto KB 64 msecs 5: exit status $status ($(cat err))"
expected=' Memory Speed Test Version 3.12 by Orvek Stellamere     0.005 seconds minimum per test

Memory    s=s+x[m]*y[m] Int+      x[m]=x[m]+y[m]          x[m]=y[m]
KBytes   Dble    Sngl     Int    Dble    Sngl     Int    Dble    Sngl     Int
  Used   MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S    MB/S'
# The sixth line is empty, which $(...) drops with the line ends.
[ "$(head -n 6 out)" = "$expected" ] && [ -z "$(sed -n 6p out)" ] || fail "the log's heading: $(head -n 6 out | cat -A)"
sizes=$(sed -n '7,$p' out | awk '{print $1}' | tr '\n' ' ')
[ "$sizes" = "4 8 16 32 64 " ] || fail "the rows printed: [$sizes]"
[ "$(sed -n '7,$p' out | awk 'NF != 10' | wc -l)" -eq 0 ] || fail "a row without its nine figures: $(cat out)"
[ "$(grep -c $'\r$' out.raw)" -eq "$(wc -l <out.raw)" ] || fail "a console line without CR LF"
[ "$(grep -ca 'End of test' ZiraVEDO.txt)" -eq 1 ] || fail "no whole section in the results file"
[ -s err ] && fail "standard error: $(cat err)"

prompt --help
[ "$status" -eq 0 ] || fail "--help: exit status $status"
[ "$(head -n 1 out)" = "Usage: QuorvRun [Auto] [KB nn] [msecs mm] [--latency] [--threads LIST] [--repeat N]" ] ||
    fail "--help: $(head -n 3 out)"
grep -q '^Exit status:' out || fail "--help: no exit statuses"
prompt Auto --version
[ "$status" -eq 0 ] && [ "$(cat out)" = "QuorvRun (Windows Quorvin Memory Test) Version 3.12" ] ||
    fail "--version: status $status, $(cat out)"

rm -f ZiraVEDO.txt
prompt Auto --thread 1 KB 8 msecs 1
[ "$status" -eq 2 ] || fail "--thread: exit status $status"
[ "$(cat err)" = "QuorvRun: unknown option --thread; did you mean --threads?" ] || fail "--thread: $(cat err)"
[ -e ZiraVEDO.txt ] && fail "--thread: a results file was written"

finish "console checks passed"
