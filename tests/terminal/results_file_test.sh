#!/usr/bin/env bash
# The results file end to end, where the world gets in the way: writes refused (/dev/full, a
# full file system, a file-size limit), standard descriptors closed, a second run at the same
# time, a run that cannot end by itself, and a user who sends a second stop signal.
# With a file name after the binary, every case runs with --results FILE in place of the
# default file, and must go the same way.
# Usage: results_file_test.sh <QuorvRun binary> [FILE]
source "$(dirname "$0")/../support/test_preamble.sh"
program=$(realpath "$1")
file=${2:-ZiraVEDO.txt}
options=()
[ $# -ge 2 ] && options=(--results "$file")
# The program with the results option, if any, before the other words.
command=("$program" "${options[@]}")
mounted=""
cleanupTest() {
    [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
}

# The section with its figures and stamps taken out, to compare two runs line for line.
shape() { sed -E 's/ *[0-9][0-9.:]*/N/g' "$1"; }

# Signals are sent to timeout, which passes them on; --foreground, so that it does not also
# send each one to its whole process group, which would make every signal a second one.

# waitForFile <file> <pattern>: until the file holds the pattern (at most 20 s).
waitForFile() {
    for _ in $(seq 1 400); do
        grep -qa -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# expectWriteFailure <case> <status> <stderr file> <reason>: the failure, then the file
# (in the current folder) and the system's reason on a line of their own.
expectWriteFailure() {
    [ "$2" -eq 1 ] || fail "$1: exit status $2, expected 1"
    [ "$(cat "$3")" = "Cannot write results file"$'\n'"$PWD/$file: $4" ] ||
        fail "$1: standard error: $(cat "$3")"
}

# --- every write refused ------------------------------------------------------------------
mkdir "$work/full" && cd "$work/full" || exit 1
ln -s /dev/full "$file"
timeout 60 "${command[@]}" Auto KB 16 msecs 5 </dev/null >out 2>err
expectWriteFailure "/dev/full" $? err "No space left on device"

# --- a file-size limit reached part way through the section: what was written stays --------------------
mkdir "$work/limit" && cd "$work/limit" || exit 1
earlier > "$file"
size=$(stat -c %s "$file")
(ulimit -f 1 && exec timeout 60 "${command[@]}" Auto KB 64 msecs 5 </dev/null >out 2>err)
expectWriteFailure "file-size limit" $? err "File too large"
cmp -s -n "$size" "$file" <(earlier) || fail "file-size limit: earlier content changed"
grep -qa 'MB/S' "$file" || fail "file-size limit: the heading written before is gone"
[ "$(stat -c %s "$file")" -le 1024 ] || fail "file-size limit: the file grew past it"

# --- a full file system, where this test may mount a small one ----------------------------
mkdir -p "$work/tmpfs"
if mount -t tmpfs -o size=16k tmpfs "$work/tmpfs" 2>/dev/null; then
    mounted="$work/tmpfs"
    cd "$work/tmpfs" || exit 1
    # Three of its four pages taken, and all but about 400 bytes of the fourth: the heading
    # starts, the section does not fit.
    head -c 12288 /dev/zero > padding
    { head -c 3650 /dev/zero | tr '\0' 'x'; earlier; } > "$file"
    cp "$file" "$work/before"
    timeout 60 "${command[@]}" Auto KB 64 msecs 5 </dev/null >"$work/out" 2>"$work/err"
    expectWriteFailure "full tmpfs" $? "$work/err" "No space left on device"
    cmp -s -n "$(stat -c %s "$work/before")" "$file" "$work/before" ||
        fail "full tmpfs: earlier content changed"
    cd "$work" && umount "$mounted" && mounted=""
else
    echo "skipped: a full file system (no permission to mount a tmpfs here)"
fi

# --- standard output closed: console text never lands in the file -------------------------
mkdir "$work/open" "$work/closed" "$work/noerr" "$work/noerr-open"
(cd "$work/open" && timeout 60 "${command[@]}" Auto KB 64 msecs 10 </dev/null >/dev/null 2>err)
(cd "$work/closed" && timeout 60 "${command[@]}" Auto KB 64 msecs 10 </dev/null >&- 2>err)
status=$?
[ "$status" -eq 0 ] || fail "stdout closed: exit status $status, expected 0"
[ "$(shape "$work/closed/$file")" = "$(shape "$work/open/$file")" ] ||
    fail "stdout closed: the results file differs from a run with it open:
$(diff <(shape "$work/open/$file") <(shape "$work/closed/$file") | cat -A | head)"
grep -qa $'[^\r]$' "$work/closed/$file" && fail "stdout closed: a line without CR LF"

# --- standard error closed and no memory for the buffers ----------------------------------
# An address-space limit makes the allocation fail; a sanitized build cannot start under one.
if grep -qa __asan_init "$program"; then
    echo "skipped: no memory with standard error closed (a sanitized build needs the address space)"
else
    (cd "$work/noerr-open" && ulimit -v 400000 &&
        exec timeout 60 "${command[@]}" Auto KB 1048576 msecs 1 </dev/null >/dev/null 2>err)
    (cd "$work/noerr" && ulimit -v 400000 &&
        exec timeout 60 "${command[@]}" Auto KB 1048576 msecs 1 </dev/null >/dev/null 2>&-)
    status=$?
    [ "$status" -eq 1 ] || fail "stderr closed: exit status $status, expected 1"
    [ "$(cat "$work/noerr-open/err")" = "Cannot allocate memory" ] ||
        fail "no memory: standard error: $(cat "$work/noerr-open/err")"
    [ "$(shape "$work/noerr/$file")" = "$(shape "$work/noerr-open/$file")" ] ||
        fail "stderr closed: the results file differs from a run with it open:
    $(diff <(shape "$work/noerr-open/$file") <(shape "$work/noerr/$file") | cat -A | head)"
    [ "$(grep -ca 'Cannot allocate memory' "$work/noerr/$file")" -eq 1 ] ||
        fail "stderr closed: the failure is not in the file exactly once"
fi

# --- a pipe or a socket where the results file belongs: refused, nothing lost in it ---------
mkdir "$work/fifo" && cd "$work/fifo" || exit 1
mkfifo "$file"
timeout 20 "${command[@]}" Auto KB 8 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 1 ] || fail "FIFO: exit status $status, expected 1"
[ "$(cat err)" = "Cannot open results file
$file is a named pipe (FIFO): what is written into it would be lost" ] ||
    fail "FIFO: standard error: $(cat err)"
[ -p "$file" ] || fail "FIFO: the pipe is gone"
mkdir "$work/socket" && cd "$work/socket" || exit 1
if python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$file" 2>/dev/null; then
    timeout 20 "${command[@]}" Auto KB 8 msecs 1 </dev/null >out 2>err
    status=$?
    [ "$status" -eq 1 ] || fail "socket: exit status $status, expected 1"
    [ "$(cat err)" = "Cannot open results file
$file is a socket" ] || fail "socket: standard error: $(cat err)"
else
    echo "skipped: a socket as the results file (no python3 to make one)"
fi

# --- standard output on a full disk: said once, and the run goes on to a whole section ----
mkdir "$work/stdout-full" && cd "$work/stdout-full" || exit 1
timeout 60 "${command[@]}" Auto KB 64 msecs 5 </dev/null >/dev/full 2>err
status=$?
[ "$status" -eq 0 ] || fail "stdout full: exit status $status, expected 0"
[ "$(cat err)" = "QuorvRun: cannot write the Running Log to standard output (No space left on device); the run goes on and its results go to $file" ] ||
    fail "stdout full: standard error: $(cat err)"
[ "$(shape "$file")" = "$(shape "$work/open/$file")" ] ||
    fail "stdout full: the results file differs from a run with standard output open"

# --- two runs at once: the second one fails at once and writes nothing --------------------
mkdir "$work/two" && cd "$work/two" || exit 1
timeout --foreground 120 "${command[@]}" Auto KB 2048 msecs 100 </dev/null >out 2>err &
first=$!
if waitForFile "$file" 'MB/S'; then
    timeout 20 "${command[@]}" Auto KB 8 msecs 1 </dev/null >out2 2>err2
    status=$?
    [ "$status" -eq 1 ] || fail "second run: exit status $status, expected 1"
    [ "$(cat err2)" = "Cannot open results file
Another run is using the results file" ] || fail "second run: standard error: $(cat err2)"
    [ -s out2 ] && fail "second run: printed $(cat out2)"
    [ "$(grep -ca 'Memory Reading Speed Test' "$file")" -eq 1 ] ||
        fail "second run: a second heading in the file"
else
    fail "second run: the first run wrote no heading"
fi
kill -INT "$first"
wait "$first"
status=$?
[ "$status" -eq 2 ] || fail "first of two runs: exit status $status after SIGINT, expected 2"

# --- a test time no attempt can reach: a stop signal is still heard -----------------------
mkdir "$work/endless" && cd "$work/endless" || exit 1
timeout --foreground 60 "${command[@]}" Auto KB 8 msecs 2147483647 </dev/null >out 2>err &
pid=$!
waitForFile "$file" 'MB/S' || fail "endless: no heading"
sleep 1
kill -INT "$pid"
wait "$pid"
status=$?
[ "$status" -eq 2 ] || fail "endless: exit status $status after SIGINT, expected 2 (124: not heard)"
tail -c 6 "$file" | od -An -c | tr -d ' ' | grep -qx '\\r\\n\\r\\n\\r\\n' ||
    fail "endless: the section does not end with the cancel mark"

# --- a second stop signal ends the program at once; what was written stays ---------------
# The first signal is heard after the attempt under way, here one of several seconds.
for second in INT:130 TERM:143; do
    name=${second%%:*} expected=${second##*:}
    mkdir "$work/second-$name" && cd "$work/second-$name" || exit 1
    earlier > "$file"
    timeout --foreground 60 "${command[@]}" Auto KB 8 msecs 2147483647 </dev/null >out 2>err &
    pid=$!
    waitForFile "$file" 'MB/S' || fail "second $name: no heading"
    cp "$file" written
    # Attempts grow tenfold from a few ms: by now one of several seconds is under way.
    sleep 2.5
    kill -INT "$pid"
    # Within a second a second signal is the same request sent twice (batch_test.sh).
    sleep 1.2
    start=$(date +%s%N)
    kill "-$name" "$pid"
    wait "$pid"
    status=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$status" -eq "$expected" ] || fail "second $name: exit status $status, expected $expected"
    [ "$took" -lt 1000 ] || fail "second $name: took $took ms to end"
    cmp -s "$file" written || fail "second $name: the file changed after the heading"
done

finish "results file checks passed"
