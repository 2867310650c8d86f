#!/usr/bin/env bash
# --threads through the real Linux program: the console shows each thread section's rows
# under a heading with its count; SIGINT during a thread section ends the run with the cancel
# mark and status 2, the run's own section kept; counts the machine cannot give are refused.
# Usage: threads_test.sh <QuorvRun binary>
program=$(realpath "$1")
pid=
cleanupTest() { [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; }
source "$(dirname "$0")/../support/test_preamble.sh"
cd "$work" || exit 1
usable=$(nproc)
if [ "$usable" -lt 2 ]; then
    echo "one CPU: nothing to check"
    exit 0
fi

# --- a batch run with two thread sections, its console on a pipe -------------------------
timeout 120 "$program" Auto --threads 1,2 KB 16 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "run: exit status $status: $(cat err)"
[ -s err ] && fail "run wrote to standard error: $(cat err)"
for count in 1 2; do
    grep -q "^ $count Threads at once: MB/s of all threads together, KBytes of all their arrays$" out ||
        fail "no console heading for $count threads"
    grep -q "by Orvek Stellamere, $count Threads at once"$'\r'"$" ZiraVEDO.txt ||
        fail "no section title for $count threads in the file"
done
# Rows after the 2-thread heading: 8 and 16 KB, then the spread line.
after=$(sed -n '/^ 2 Threads at once/,$p' out | grep -E '^ +[0-9]+ +[0-9]+ ' | awk '{print $1}' | tr '\n' ' ')
[ "$after" = "8 16 " ] || fail "2-thread rows on the console: '$after'"
[ "$(grep -c "^ Largest spread of the threads' times, slowest / fastest: " out)" -eq 2 ] ||
    fail "the spread lines on the console"
grep -q $'\r' out && fail "carriage returns on a pipe"

# --- SIGINT in the middle of a thread section -------------------------------------------
rm -f ZiraVEDO.txt
"$program" Auto --threads 2 KB 65536 msecs 30 </dev/null >out 2>err &
pid=$!
for _ in $(seq 600); do
    grep -q "2 Threads at once" ZiraVEDO.txt 2>/dev/null && break
    sleep 0.1
done
grep -q "2 Threads at once" ZiraVEDO.txt || fail "the thread section never began"
sleep 0.5
kill -INT "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    fail "still running 10 s after SIGINT"
    kill -KILL "$pid"
fi
wait "$pid"
status=$?
pid=
[ "$status" -eq 2 ] || fail "SIGINT: exit status $status, expected 2"
grep -q " Maximum MFLOPS " ZiraVEDO.txt || fail "SIGINT: the run's own section is not whole"
[ "$(tail -c 8 ZiraVEDO.txt | od -An -c | tr -d ' \n')" = '\r\n\r\n\r\n\r\n' ] ||
    fail "SIGINT: the file does not end with a row and the cancel mark"

# --- counts that cannot be had ---------------------------------------------------------
for list in 0 $((usable + 1)) x 2,0; do
    rm -f ZiraVEDO.txt
    timeout 10 "$program" Auto --threads "$list" KB 8 msecs 1 </dev/null >out 2>err
    status=$?
    [ "$status" -eq 2 ] || fail "--threads $list: exit status $status, expected 2"
    [ -e ZiraVEDO.txt ] && fail "--threads $list made a run"
    [ "$(wc -l <err)" -eq 1 ] || fail "--threads $list: not one line on standard error"
done

finish "threads: all checks passed"
