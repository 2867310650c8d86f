#!/usr/bin/env bash
# QuorvReport through its command line: each output of the fixtures byte for byte against
# expected/ (the same files for both builds, so both give the same bytes), -o, selection,
# exit status and one-line errors that name the file.
# Usage: cli_test.sh SCRATCH_DIR PROGRAM...   (e.g. PROGRAM = wine build/win32/QuorvReport.exe)
# UPDATE=1 rewrites expected/ from this build's output instead of comparing.
source "$(dirname "$0")/../support/test_preamble.sh"
set -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$1
shift
program=("$@")
mkdir -p "$scratch"
cd "$here"

# run OUT ERR ARGS...: the program's status, standard output and standard error.
run() {
  local out=$1 err=$2
  shift 2
  "${program[@]}" "$@" >"$out" 2>"$err"
}

# Each set of fixtures, the outputs compared with expected/SET.EXT, whether -o and --output are
# checked to write the same bytes, and its inputs: the runs of several machines (all), runs
# with latency sections beside one without (latency), a run with thread sections (threads),
# one with all three kinds of section (all-kinds), runs of both builds whose sections name
# their machine (machines), and today's latency sections with the Huge column, with figures
# and without huge pages, beside one of an earlier version (huge). The sets without latency
# or thread sections keep their own files, so that their outputs stay as they were.
inputs=(fixtures/default-run.txt fixtures/short-run-1.txt fixtures/short-run-2.txt
        fixtures/mixed-lf.txt)
cases=(
  "all|listing csv json html svg|-o|${inputs[*]}"
  "latency|listing csv json html svg|-o|fixtures/latency-run-1.txt fixtures/machine-run-1.txt fixtures/latency-run-2.txt"
  "threads|listing csv json html|-|fixtures/threads-run.txt"
  "all-kinds|listing csv json html|-|fixtures/all-kinds.txt"
  "machines|listing csv json html|-|fixtures/named-machines.txt"
  "huge|listing csv json html svg|-|fixtures/latency-huge-run.txt fixtures/latency-no-huge-run.txt fixtures/latency-run-1.txt"
)
for entry in "${cases[@]}"; do
IFS='|' read -r set formats outputs files <<<"$entry"
read -r -a setInputs <<<"$files"
for format in $formats; do
  option=(); [ "$format" != listing ] && option=(--$format)
  extension=$format; [ "$format" = listing ] && extension=txt
  expected=expected/$set.$extension
  out=$scratch/$set.$extension
  run "$out" "$scratch/err" "${option[@]}" "${setInputs[@]}" || fail "$set $format: status $?"
  [ -s "$scratch/err" ] && fail "$set $format: wrote to standard error: $(head -c 300 "$scratch/err")"
  if [ "${UPDATE:-0}" = 1 ]; then
    cp "$out" "$expected"
  elif ! cmp -s "$out" "$expected"; then
    fail "$set $format: output differs from $expected (see $out)"
  fi
  [ "$outputs" = -o ] || continue
  # -o and --output write the same bytes as standard output.
  for flag in -o --output; do
    rm -f "$scratch/file.$extension"
    run /dev/null "$scratch/err" "${option[@]}" $flag "$scratch/file.$extension" "${setInputs[@]}" ||
      fail "$set $format $flag: status $?"
    cmp -s "$scratch/file.$extension" "$out" || fail "$set $format: $flag differs"
  done
done
done
threads=fixtures/threads-run.txt

# expect STATUS LINES PATTERN ARGS...: exit status, standard-output line count, and a pattern
# that the one line of standard error must match ("" for an empty standard error).
expect() {
  local status=$1 lines=$2 pattern=$3
  shift 3
  run "$scratch/out" "$scratch/err" "$@"
  local got=$?
  [ $got -eq "$status" ] || fail "$*: status $got, not $status"
  local count
  count=$(wc -l <"$scratch/out")
  [ "$lines" = - ] || [ "$count" -eq "$lines" ] || fail "$*: $count lines of output, not $lines"
  if [ -z "$pattern" ]; then
    [ -s "$scratch/err" ] && fail "$*: unexpected error: $(cat "$scratch/err")"
  else
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "$*: not one line of error: $(cat "$scratch/err")"
    grep -q -- "$pattern" "$scratch/err" || fail "$*: error does not match '$pattern': $(cat "$scratch/err")"
  fi
}

mixed=fixtures/mixed-lf.txt
expect 0 1 "" --section 2 $mixed
grep -q "mixed-lf.txt #2 .* cancelled" "$scratch/out" || fail "--section 2: $(cat "$scratch/out")"
expect 0 2 "" --section 3 --section 1 $mixed
[ "$(cut -d' ' -f2 "$scratch/out" | tr '\n' ' ')" = "#1 #3 " ] || fail "--section 3 --section 1: $(cat "$scratch/out")"
# --last takes the last completed run of each file; mixed-lf.txt ends in a cancelled and a
# failed one, last-cancelled.txt in a cancelled one.
expect 0 2 "" --last $mixed fixtures/machine-run-1.txt
grep -q "mixed-lf.txt #1 .* completed" "$scratch/out" || fail "--last: $(cat "$scratch/out")"
expect 0 1 "" --last fixtures/last-cancelled.txt
grep -q "last-cancelled.txt #1 .* 3 rows  completed" "$scratch/out" || fail "--last: $(cat "$scratch/out")"
expect 0 1 "only-cancelled.txt: no completed run in it for --last" --last fixtures/only-cancelled.txt fixtures/last-cancelled.txt
expect 1 0 "only-cancelled.txt: no completed run in it for --last" --last fixtures/only-cancelled.txt
expect 0 2 "" --last --section 3 $mixed

# --median on four repeats of one run (1-3 and 7) among runs that repeat nothing: the median,
# lowest and highest of a cell over the repeats, their count, and the rate of bytes moved.
expect 0 4 "" --median fixtures/repeats.txt
grep -q "repeats.txt #1-3,7 (median of 4) .* completed  Dble copy 16020 MB/s at 4 KB, 14020 MB/s at 16 KB" "$scratch/out" ||
  fail "--median: $(cat "$scratch/out")"
run "$scratch/median.csv" "$scratch/err" --median --csv fixtures/repeats.txt || fail "--median --csv: status $?"
group='fixtures/repeats.txt,"1-3,7",Thu Dec 24 09:00:00 2026,completed,0.020,1,AuthenticAMD,00A00F11,2445,24680644'
alone='fixtures/repeats.txt,5,Thu Dec 24 09:00:04 2026,completed,0.020,1,GenuineIntel,000906EA,3600,24680644'
while read -r front kb op type median low high count moved; do
  line="${!front},$kb,,$op,$type,$median,$low,$high,$count,$moved"
  grep -qxF "$line" "$scratch/median.csv" || fail "--median --csv: no line $line"
done <<'CASES'
group 4 dot double 10020 9900 10300 4 10020
group 16 dot double 8020 0 8300 4 8020
group 4 add single 10020 9900 10300 4 15030
group 8 copy integer 8020 7900 8300 4 16040
alone 16 copy double 14005 14005 14005 1 28010
CASES
[ "$(grep -c ',"1-3,7",' "$scratch/median.csv")" -eq 27 ] || fail "--median --csv: not 27 rows of the group"
[ "$(head -1 "$scratch/median.csv")" = "file,sections,start,status,seconds_per_test,threads,cpu_vendor,model_code,cpu_mhz,ram_kb_1024,size_kb_1000,level,operation,type,mb_per_s,mb_per_s_min,mb_per_s_max,count,moved_mb_per_s" ] ||
  fail "--median --csv: heading $(head -1 "$scratch/median.csv")"
# The thread sections come with their run, whichever way it is selected.
expect 0 5 "" --last $threads
expect 0 5 "" --section 1 $threads
expect 1 0 "threads-run.txt: no section 2 (it has 1)" --section 2 $threads
expect 0 3 "nosuch.txt" $mixed nosuch.txt
expect 1 0 "cannot read nosuch.txt" nosuch.txt
expect 1 0 "cannot read fixtures:" fixtures
expect 1 0 "fixtures/lscpu-C.txt: no results section" fixtures/lscpu-C.txt
expect 1 0 "mixed-lf.txt: no section 4 (it has 3)" --section 4 $mixed
expect 1 0 "cannot write $scratch/no/such/dir/out.html" --html -o "$scratch/no/such/dir/out.html" $mixed
expect 2 0 "FILE is required" --csv
expect 2 0 "excludes" --csv --json $mixed
expect 2 0 "section" --section 0 $mixed
expect 2 0 "section" --section many $mixed
expect 2 0 "--frobnicate" --frobnicate $mixed
expect 0 1 "" --version
[ "$(cat "$scratch/out")" = "QuorvReport Version 3.12" ] || fail "--version: $(cat "$scratch/out")"
expect 0 - "" --help
grep -q "^Usage: QuorvReport \[--csv | --json | --html | --svg\] \[-o FILE | --output FILE\] \[--last\] \[--section N\]... \[--median\] FILE...$" "$scratch/out" ||
  fail "--help: no usage line"

# A write that fails is told with the reason of the call that failed.
expect 1 0 "cannot write /dev/full: No space left on device" --html -o /dev/full $mixed
"${program[@]}" --json $mixed >/dev/full 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "standard output on /dev/full: status $status"
grep -q "^QuorvReport: cannot write standard output: No space left on device" "$scratch/err" ||
  fail "standard output on /dev/full: $(cat "$scratch/err")"
"${program[@]}" --json $mixed >&- 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || fail "standard output closed: status $status"
grep -q "^QuorvReport: cannot write standard output: Bad file descriptor" "$scratch/err" ||
  fail "standard output closed: $(cat "$scratch/err")"

# An output that is one of the inputs, by any path, is refused before anything is written:
# status 2, one line naming both, the input unchanged.
same=$scratch/same
rm -rf "$same"
mkdir -p "$same"
cp fixtures/short-run-1.txt "$same/Z.txt"
cp fixtures/short-run-1.txt "$same/Z.orig"
ln -s Z.txt "$same/L"
for case in "--html|-o|$same/Z.txt|$same/Z.txt" "--csv|--output=$same/./Z.txt|$same/Z.txt" \
            "--json|-o|$same/L|$same/Z.txt" "--svg|-o|$same/Z.txt|$same/../same/L" \
            "--csv|-o|$same/Z.orig|$mixed|$same/Z.txt|$same/Z.orig"; do
  IFS='|' read -r -a args <<<"$case"
  run "$scratch/out" "$scratch/err" "${args[@]}"
  status=$?
  [ $status -eq 2 ] || fail "${args[*]}: status $status, not 2"
  [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "${args[*]}: not one line of error: $(cat "$scratch/err")"
  grep -q "output .* is the same file as input .*; nothing written" "$scratch/err" ||
    fail "${args[*]}: $(cat "$scratch/err")"
  cmp -s "$same/Z.txt" fixtures/short-run-1.txt || fail "${args[*]}: the input changed"
  cmp -s "$same/Z.orig" fixtures/short-run-1.txt || fail "${args[*]}: the input changed"
  [ -s "$scratch/out" ] && fail "${args[*]}: wrote to standard output"
done
grep -q "output $same/L is the same file as input $same/Z.txt" <(
  "${program[@]}" --json -o "$same/L" "$same/Z.txt" 2>&1) || fail "the refusal does not name both"
# The -o file is replaced only by a whole report: one cut short by the limit on file size
# leaves the old file as it was. A new file gets the permissions a plain open gives it.
"${program[@]}" --html -o "$same/out.html" "$same/Z.txt" 2>"$scratch/err" || fail "-o: $(cat "$scratch/err")"
cp "$same/out.html" "$same/good.html"
( (ulimit -f 20; exec "${program[@]}" --html -o "$same/out.html" "${inputs[@]}" "${inputs[@]}")
  exit $?) >/dev/null 2>&1 && fail "the report larger than the file size limit succeeded"
cmp -s "$same/out.html" "$same/good.html" || fail "a report cut short changed the -o file"
if [ "${program[0]}" != wine ]; then
  # Standard output appended to an input is refused the same way (Wine cannot ask a
  # redirected standard output which file it is).
  "${program[@]}" "$same/Z.txt" >>"$same/Z.txt" 2>"$scratch/err"
  status=$?
  [ $status -eq 2 ] || fail ">> input: status $status, not 2"
  grep -q "standard output is the same file as input $same/Z.txt; nothing written" "$scratch/err" ||
    fail ">> input: $(cat "$scratch/err")"
  cmp -s "$same/Z.txt" fixtures/short-run-1.txt || fail ">> input: the input changed"
  # Nothing is left beside the output, a link keeps leading to it, the mode is a plain one.
  leftover=$(ls -A "$same" | grep -v -x -e Z.txt -e Z.orig -e L -e out.html -e good.html)
  [ -z "$leftover" ] || fail "left beside the output: $leftover"
  ln -s out.html "$same/link.html"
  "${program[@]}" --csv -o "$same/link.html" "$same/Z.txt" || fail "-o through a link: status $?"
  [ -L "$same/link.html" ] || fail "-o through a link replaced the link"
  head -c 5 "$same/out.html" | grep -q "^file," || fail "-o through a link did not write its file"
  rm -f "$same/new.csv" "$same/touched"
  (umask 027; touch "$same/touched"; "${program[@]}" --csv -o "$same/new.csv" "$same/Z.txt")
  [ "$(stat -c %a "$same/new.csv")" = "$(stat -c %a "$same/touched")" ] ||
    fail "-o new file: mode $(stat -c %a "$same/new.csv"), a plain open gives $(stat -c %a "$same/touched")"
fi

# A file of a million minimal sections, each output under a limit of 100 MB of address space:
# every output completes, holding one section at a time (or the runs a page draws). Under
# Wine, half a million without a limit: the 2 GB of a 32-bit process are the limit there. A
# sanitized build needs terabytes of address space, so it is left out.
if ! grep -qa __asan_init "${program[${#program[@]}-1]}"; then
  if [ "${program[0]}" = wine ]; then
    thousands=500 limit=unlimited
  else
    thousands=1000 limit=100000
  fi
  section=$'\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r\n\r\n'
  section+=$'      0.100 seconds per test, Start Tue Dec 22 14:17:50 2026\r\n\r\n'
  chunk=""
  for _ in $(seq 1000); do chunk+=$section; done
  printf '%s' "$chunk" >"$scratch/chunk"
  for _ in $(seq $thousands); do cat "$scratch/chunk"; done >"$scratch/many.txt"
  rm -f "$scratch/chunk"
  count=$((thousands * 1000))
  for format in listing csv json html svg; do
    option=(); [ "$format" != listing ] && option=(--$format)
    (ulimit -v $limit; exec "${program[@]}" "${option[@]}" "$scratch/many.txt") \
      >"$scratch/many.out" 2>"$scratch/err"
    status=$?
    [ $status -eq 0 ] ||
      fail "$count sections, $format, address space $limit KB: status $status: $(head -c 300 "$scratch/err")"
    case $format in
      listing) [ "$(grep -c ' cut short ' "$scratch/many.out")" -eq $count ] ||
                 fail "$count sections: not as many lines listed" ;;
      json) [ "$(grep -c '"section": ' "$scratch/many.out")" -eq $count ] ||
              fail "$count sections: not as many in the JSON" ;;
      html|svg) grep -q "Drawn: the first 100 of $count runs; $((count - 100)) left out" "$scratch/many.out" ||
                  fail "$count sections, $format: no word of the runs left out" ;;
    esac
  done
  rm -f "$scratch/many.txt" "$scratch/many.out"
fi

# The listing compares every run with the others (the largest size all of them reached), so
# it reads its files twice; an input that cannot be read twice (standard input, a pipe) has
# its runs held instead. Both give the same lines. (A Windows program has no /dev/stdin.)
if [ "${program[0]}" != wine ]; then
  "${program[@]}" fixtures/machine-run-1.txt $mixed >"$scratch/twice.txt" 2>/dev/null
  "${program[@]}" fixtures/machine-run-1.txt /dev/stdin <$mixed 2>/dev/null |
    sed "s|^/dev/stdin #|$mixed #|" >"$scratch/held.txt"
  [ -s "$scratch/twice.txt" ] && cmp -s "$scratch/twice.txt" "$scratch/held.txt" ||
    fail "the listing of a file read twice differs from the runs held: $(diff "$scratch/twice.txt" "$scratch/held.txt" | head -5)"
  grep -q "KB not reached\|MB/s at [0-9]* KB  " "$scratch/twice.txt" ||
    fail "the listing names no shared size: $(head -3 "$scratch/twice.txt")"
fi

# An allocation that fails is one line and exit 1, never an uncaught exception: under a
# falling limit of address space the program either cannot start (127, or 134 when the C++
# runtime has no room left even for an exception), completes (0) or says it ran out of
# memory (1), and at some limit it is the last.
if [ "${program[0]}" != wine ] && ! grep -qa __asan_init "${program[${#program[@]}-1]}"; then
  for _ in $(seq 40); do cat fixtures/machine-run-1.txt; done >"$scratch/forty.txt"
  told=0
  for limit in $(seq 4000 500 40000); do
    ( (ulimit -v $limit; exec "${program[@]}" --html "$scratch/forty.txt") >/dev/null 2>"$scratch/err"
      exit $?) 2>/dev/null
    status=$?
    case $status in
      0|127) ;;
      134) grep -qx "terminate called without an active exception" "$scratch/err" ||
             fail "address space $limit KB: status 134: $(head -c 300 "$scratch/err")" ;;
      1) grep -qx "QuorvReport: out of memory\( after [0-9]* runs; nothing more written\)\?" "$scratch/err" &&
           [ "$(wc -l <"$scratch/err")" -eq 1 ] && told=1 ||
           fail "out of memory at $limit KB: $(head -c 300 "$scratch/err")" ;;
      *) fail "address space $limit KB: status $status: $(head -c 300 "$scratch/err")" ;;
    esac
  done
  [ $told -eq 1 ] || fail "no limit of address space made the program say it ran out of memory"
  rm -f "$scratch/forty.txt"
fi

finish "QuorvReport command line: all checks passed"
