#!/usr/bin/env bash
# The batch run end to end: exit statuses, the results file appended after what was
# there, a complete section, plain output in a pipe, SIGINT cancelling with its mark and
# saying so, a signal sent twice at once taken as one, the lines on standard error about a
# results file that cannot be opened and about ignored keyword values.
# Usage: batch_test.sh <QuorvRun binary>
source "$(dirname "$0")/../support/test_preamble.sh"
program=$(realpath "$1")

# --- a completed run, output in a pipe ---------------------------------------------------
mkdir "$work/done" && cd "$work/done" || exit 1
earlier > ZiraVEDO.txt
size=$(stat -c %s ZiraVEDO.txt)
timeout 120 "$program" Auto KB 16 msecs 5 </dev/null 2>err | cat > out
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "completed run: exit status $status, expected 0"
[ -s err ] && fail "completed run wrote to standard error: $(cat err)"
cmp -s -n "$size" ZiraVEDO.txt <(earlier) || fail "earlier content of the results file changed"
[ "$(tail -c +$((size + 1)) ZiraVEDO.txt | head -c 2 | od -An -c | tr -d ' ')" = '\r\n' ] ||
    fail "the new section does not start right after the earlier content with a line end"
tail -c 8 ZiraVEDO.txt | od -An -c | tr -d ' ' | grep -qx 'KB\\r\\n\\r\\n\\r\\n' ||
    fail "the section does not end with the memory line and two empty lines"
grep -q ', at end [0-9]* KB'$'\r''$' ZiraVEDO.txt || fail "no system memory line"
grep -q 'End of test' ZiraVEDO.txt || fail "no end line"
[ "$(LC_ALL=C tr -d '\n -~' < out | wc -c)" -eq 0 ] ||
    fail "output in a pipe holds control characters"
grep -q '^ Memory Speed Test Version 3.12 by Orvek Stellamere' out || fail "no heading in the output"
[ "$(grep -cE '^ +(4|8|16) ' out)" -eq 3 ] || fail "expected 3 rows in the output: $(cat out)"
# The rows printed are the rows written: same sizes, same rounded speeds.
fileRows=$(grep -aE '^ +[0-9]+  +[0-9]' ZiraVEDO.txt | tr -d '\r' | awk 'NF == 10 { $1 = $1; print }')
shownRows=$(grep -E '^ +[0-9]+ +[0-9]' out | awk '{ $1 = $1; print }')
[ -n "$fileRows" ] && [ "$fileRows" = "$shownRows" ] ||
    fail "rows on standard output differ from the file: [$fileRows] [$shownRows]"

# --- a reader that stops early does not end the run ---------------------------------------
mkdir "$work/closed" && cd "$work/closed" || exit 1
timeout 120 "$program" Auto KB 16 msecs 5 </dev/null 2>err | head -c 1 > /dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "closed pipe: exit status $status, expected 0"
grep -q 'End of test' ZiraVEDO.txt || fail "closed pipe: the run did not complete"

# --- the results file cannot be opened ----------------------------------------------------
mkdir -p "$work/blocked/ZiraVEDO.txt" && cd "$work/blocked" || exit 1
timeout 60 "$program" Auto KB 16 msecs 5 </dev/null >out 2>err
status=$?
[ "$status" -eq 1 ] || fail "unopenable results file: exit status $status, expected 1"
[ "$(sed -n 1p err)" = 'Cannot open results file' ] || fail "no failure message on standard error: $(cat err)"
# The second line: which file, and the system's reason.
[ "$(sed -n 2p err)" = "$PWD/ZiraVEDO.txt: Is a directory" ] ||
    fail "no path and reason after the failure: $(cat err)"
[ "$(wc -l < err)" -eq 2 ] || fail "unopenable results file: expected 2 lines on standard error: $(cat err)"
[ -s out ] && fail "a failed run printed on standard output: $(cat out)"

# --- a KB or msecs value the rules ignore: one warning each, then the run as the rules say --
# (here it fails at once on the same unopenable file, so the warnings come first).
byMemory='sizes go up to [0-9]+ KB, as the memory allows'
while IFS='|' read -r words warning; do
    # shellcheck disable=SC2086
    timeout 60 "$program" Auto $words </dev/null >out 2>err
    status=$?
    [ "$status" -eq 1 ] || fail "'$words': exit status $status, expected 1"
    sed -n 1p err | grep -qxE -- "$warning" || fail "'$words': first line on standard error: $(cat err)"
    [ "$(sed -n 2p err)" = 'Cannot open results file' ] || fail "'$words': the run did not follow: $(cat err)"
done <<CASES
KB 0.5 msecs 5|QuorvRun: ignored KB "0\.5": not a whole number above 0; $byMemory
kb abc msecs 5|QuorvRun: ignored KB "ABC": not a whole number above 0; $byMemory
KB 16 msecs -3|QuorvRun: ignored MSECS "-3": not a whole number above 0; each test takes at least 100 msecs
msecs 5 KB|QuorvRun: ignored KB: no number follows it; $byMemory
CASES
timeout 60 "$program" Auto KB 1 msecs 5 </dev/null >out 2>err
[ "$(sed -n 1p err)" = 'Cannot open results file' ] || fail "KB 1 is a value the rules take, yet: $(cat err)"

# --- SIGINT during a run ------------------------------------------------------------------
mkdir "$work/cancel" && cd "$work/cancel" || exit 1
earlier > ZiraVEDO.txt
# --foreground: timeout then passes the signal to the program once, not to its group as well,
# which would be a second stop signal.
timeout --foreground 120 "$program" Auto KB 2048 msecs 100 </dev/null >out 2>err &
pid=$!
for _ in $(seq 1 200); do
    grep -q 'MB/S' ZiraVEDO.txt 2>/dev/null && grep -qE '^ +4 ' out && break
    sleep 0.05
done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 2 ] || fail "SIGINT: exit status $status, expected 2"
cmp -s -n "$size" ZiraVEDO.txt <(earlier) || fail "cancel: earlier content of the file changed"
tail -c 8 ZiraVEDO.txt | od -An -c | tr -d ' ' | grep -qE '\\r\\n\\r\\n\\r\\n\\r\\n$' ||
    fail "cancel: the section does not end with its three empty lines"
grep -q 'End of test' ZiraVEDO.txt && fail "cancel: the file has an end line"
fileRows=$(grep -caE '^ +[0-9]+  +[0-9]' ZiraVEDO.txt)
shownRows=$(grep -cE '^ +[0-9]+ +[0-9]' out)
[ "$fileRows" -ge 1 ] || fail "cancel: no row reached the file"
[ "$fileRows" -eq "$shownRows" ] ||
    fail "cancel: $fileRows rows in the file but $shownRows printed"
[ "$(cat err)" = "Cancelled: $fileRows of 10 rows are in $PWD/ZiraVEDO.txt" ] ||
    fail "cancel: standard error does not say what was kept: [$(cat err)]"

# --- SIGINT in the second run of three (--repeat): the line says which run it was -------
mkdir "$work/series" && cd "$work/series" || exit 1
"$program" Auto KB 64 msecs 60 --repeat 3 </dev/null >out 2>err &
pid=$!
for _ in $(seq 1 400); do
    [ "$(grep -ac 'End of test' ZiraVEDO.txt 2>/dev/null)" = 1 ] && break
    sleep 0.05
done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 2 ] || fail "series: exit status $status, expected 2"
[ "$(grep -ac 'End of test' ZiraVEDO.txt)" -eq 1 ] || fail "series: not cancelled in the second run"
grep -qxE "Cancelled in run 2 of 3: [0-4] of 5 rows are in $PWD/ZiraVEDO.txt" err ||
    fail "series: standard error: $(cat err)"

# --- SIGINT in the latency part or in a thread section: the line counts the rows of each
# part begun (the bandwidth rows being all there) -------------------------------------------
while IFS='|' read -r option mark said; do
    mkdir "$work/part$option" && cd "$work/part$option" || exit 1
    "$program" Auto KB 512 msecs 100 "$option" $(echo "$option" | grep -q threads && echo 2) </dev/null >out 2>err &
    pid=$!
    for _ in $(seq 1 400); do
        grep -aq -- "$mark" ZiraVEDO.txt 2>/dev/null && break
        sleep 0.05
    done
    sleep 0.3
    kill -INT "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 2 ] || fail "$option: exit status $status, expected 2"
    grep -qxE "Cancelled: 8 of 8 rows, $said are in $PWD/ZiraVEDO.txt" err ||
        fail "$option: standard error: $(cat err)"
done <<CASES
--latency|Memory Latency Test|[0-7] of 8 latency rows
--threads|Threads at once|[0-7] rows with 2 threads
CASES

# --- one stop request sent twice at once, as wrappers and job schedulers do: one cancel ------
# `kill` twice in a row, and timeout, which passes the signal on to the program and then to
# the process group it made. Either way both copies come within microseconds.
for wrapper in twice timeout; do
    for round in 1 2 3; do
        mkdir "$work/$wrapper-$round" && cd "$work/$wrapper-$round" || exit 1
        if [ "$wrapper" = twice ]; then
            "$program" Auto KB 65536 msecs 200 </dev/null >out 2>err &
        else
            timeout 60 "$program" Auto KB 65536 msecs 200 </dev/null >out 2>err &
        fi
        pid=$!
        for _ in $(seq 1 200); do
            grep -q 'MB/S' ZiraVEDO.txt 2>/dev/null && break
            sleep 0.05
        done
        sleep 0.3
        kill -INT "$pid"
        [ "$wrapper" = twice ] && kill -INT "$pid"
        wait "$pid"
        status=$?
        [ "$status" -eq 2 ] || fail "$wrapper ($round): exit status $status, expected 2 (130: taken as two)"
        tail -c 6 ZiraVEDO.txt | od -An -c | tr -d ' ' | grep -qx '\\r\\n\\r\\n\\r\\n' ||
            fail "$wrapper ($round): no cancel mark at the end of the file"
        grep -qxE 'Cancelled: [0-9]+ of 15 rows are in .*/ZiraVEDO.txt' err ||
            fail "$wrapper ($round): standard error: $(cat err)"
    done
done

# --- --latency: its rows after the bandwidth rows, in the file and on the console ----------
mkdir "$work/latency" && cd "$work/latency" || exit 1
timeout 120 "$program" Auto KB 16 --latency msecs 5 </dev/null 2>err | cat > out
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "latency run: exit status $status, expected 0 ($(cat err))"
latencyTitle='      Memory Latency Test Version 3.12, nanoseconds per dependent load'
fileLatency=$(tr -d '\r' < ZiraVEDO.txt | sed -n "/^$latencyTitle\$/,\$p" |
    awk 'NF == 4 && $1 ~ /^[0-9]+$/ { $1 = $1; print }')
shownLatency=$(sed -n '/Memory Latency Test/,$p' out | awk 'NF == 4 && $1 ~ /^[0-9]+$/ { $1 = $1; print }')
[ "$(printf '%s\n' "$fileLatency" | awk '{ print $1 }' | tr '\n' ' ')" = "4 8 16 " ] ||
    fail "latency run: rows in the file [$fileLatency]"
[ "$fileLatency" = "$shownLatency" ] ||
    fail "latency rows on standard output differ from the file: [$fileLatency] [$shownLatency]"
[ "$(grep -c 'End of test' ZiraVEDO.txt)" -eq 2 ] || fail "latency run: not two end lines"
[ "$(LC_ALL=C tr -d '\n -~' < out | wc -c)" -eq 0 ] || fail "latency output holds control characters"

# --- SIGINT during the latency part: its mark, status 2, the bandwidth section whole --------
mkdir "$work/latency-cancel" && cd "$work/latency-cancel" || exit 1
timeout --foreground 120 "$program" Auto KB 65536 msecs 100 --latency </dev/null >out 2>err &
pid=$!
for _ in $(seq 1 1200); do
    [ -f ZiraVEDO.txt ] && tr -d '\r' < ZiraVEDO.txt | grep -qE '^      8 +[0-9.]+ +[0-9.]+ +([0-9.]+|n/a)$' && break
    sleep 0.05
done
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 2 ] || fail "SIGINT in the latency part: exit status $status, expected 2"
tr -d '\r' < ZiraVEDO.txt > plain
title=$(grep -n 'Memory Latency Test' plain | cut -d: -f1)
[ -n "$title" ] || fail "SIGINT in the latency part: no latency section"
head -n "${title:-1}" plain | grep -q ', at end [0-9]* KB$' ||
    fail "SIGINT in the latency part: the bandwidth section is not whole"
[ "$(grep -c 'End of test' plain)" -eq 1 ] || fail "SIGINT in the latency part: a latency end line"
tail -c 8 ZiraVEDO.txt | od -An -c | tr -d ' ' | grep -qE '\\r\\n\\r\\n\\r\\n\\r\\n$' ||
    fail "SIGINT in the latency part: no cancel mark"

# --- no batch keyword and no terminal -----------------------------------------------------
cd "$work" || exit 1
timeout 60 "$program" KB 16 </dev/null >out 2>err
status=$?
[ "$status" -eq 2 ] || fail "no terminal: exit status $status, expected 2"
grep -qF 'QuorvRun Auto [KB nn] [msecs mm]' err || fail "no batch hint on standard error"
[ -e ZiraVEDO.txt ] && fail "no terminal: a run was made"

finish "batch run: all checks passed"
