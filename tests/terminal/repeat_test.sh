#!/usr/bin/env bash
# --repeat N through the real program: N whole runs, a section each, every run's rows on
# the console, exit status 0; and a SIGINT in the second run of a long series ends the whole
# series there (exit status 2, the first section whole, the second cancelled, no third).
# Usage: repeat_test.sh <QuorvRun binary>
program=$(realpath "$1")
source "$(dirname "$0")/../support/test_preamble.sh"

count() { grep -c -- "$1" ZiraVEDO.txt 2>/dev/null; }

cd "$work" || exit 1
timeout 120 "$program" Auto KB 8 --repeat 3 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "--repeat 3: exit status $status: $(cat err)"
[ "$(count 'Memory Reading Speed Test')" = 3 ] || fail "--repeat 3: $(count 'Memory Reading Speed Test') sections, not 3"
[ "$(count 'End of test')" = 3 ] || fail "--repeat 3: $(count 'End of test') completed, not 3"
# The console shows every run of the series, not the first alone: its rows (size and nine
# figures) are the file's, run after run.
rows() { awk '{ sub(/\r$/, "") } NF == 10 && $1 ~ /^[0-9]+$/ { $1 = $1; print }' "$1"; }
[ "$(rows out)" = "$(rows ZiraVEDO.txt)" ] && [ "$(rows out | wc -l)" = 6 ] ||
    fail "--repeat 3: the console's rows are not the file's six: $(rows out | wc -l) rows shown"

rm -f ZiraVEDO.txt
"$program" Auto KB 512 msecs 20 --repeat 50 </dev/null >out 2>err &
pid=$!
for _ in $(seq 600); do
    [ "$(count 'End of test')" = 1 ] && break
    sleep 0.1
done
[ "$(count 'End of test')" = 1 ] || fail "the first run of the series did not end within a minute"
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 2 ] || fail "SIGINT in the series: exit status $status, expected 2"
[ "$(count 'Memory Reading Speed Test')" = 2 ] || fail "SIGINT in the series: $(count 'Memory Reading Speed Test') sections, not 2"
[ "$(count 'End of test')" = 1 ] || fail "SIGINT in the series: $(count 'End of test') completed, not 1"
tail -c 8 ZiraVEDO.txt | od -c | grep -q '\\r  \\n  \\r  \\n  \\r  \\n  \\r  \\n' ||
    fail "the second section does not end with the cancel mark: $(tail -c 8 ZiraVEDO.txt | od -c)"

finish "--repeat: all checks passed"
