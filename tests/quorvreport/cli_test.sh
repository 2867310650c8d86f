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
# and without huge pages, beside one of an earlier version (huge), and the best of repeats
# that disagree (best, its option among the inputs), a run beside a copy of it with known
# factors (compare, with --compare), a run with every kind of section, its vector section
# and vector thread sections among them (vector), and a run with every kind of section, the
# loaded-latency one last, beside one whose loaded-latency section was cancelled (loaded), and
# one run with both of those kinds besides the others (every). The sets without latency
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
  "best|listing csv json html|-|--best fixtures/disturbed-repeats.txt"
  "loaded|listing csv json html svg|-|fixtures/loaded-latency-run.txt fixtures/loaded-latency-cancelled.txt"
  "every|listing csv json html|-|fixtures/every-new-kind.txt"
  "compare|listing csv json html svg|-|--compare --section 1 fixtures/identical-runs.txt fixtures/compare-run.txt"
  "vector|listing csv json html svg|-|fixtures/vector-run.txt"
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
# --best beside --median on repeats with known phases: the best is the undisturbed run's figure
# where the median is a slow phase's; the page says how far the repeats disagree, and in words
# where they differ by more than 15 %; one of the two options only.
disturbed=fixtures/disturbed-repeats.txt
for statistic in median best; do
  run "$scratch/$statistic-disturbed.csv" "$scratch/err" --$statistic --csv $disturbed || fail "--$statistic --csv: status $?"
  run "$scratch/$statistic-disturbed.html" "$scratch/err" --$statistic --html $disturbed || fail "--$statistic --html: status $?"
done
grep -q ",1-3,.*,16,,add,double,24444,23158,44000,3,36666$" "$scratch/median-disturbed.csv" ||
  fail "--median --csv: the median of add at 16 KB is not the slow phase's"
grep -q ",1-3,.*,16,,add,double,44000,23158,44000,3,best,66000$" "$scratch/best-disturbed.csv" ||
  fail "--best --csv: no best of add at 16 KB: $(grep ',16,,add,double' "$scratch/best-disturbed.csv")"
grep -q "run 1: $disturbed #1-3 (best of 3)</strong>: .*; spread of the 3 runs up to 1.90× (highest/lowest)" "$scratch/best-disturbed.html" ||
  fail "--best --html: no spread in the group's line"
grep -q "; spread of the 2 runs up to 1.02× (highest/lowest)" "$scratch/best-disturbed.html" ||
  fail "--best --html: no spread of the steady group"
grep -qF '<p class="disagreement">Run 1: the 3 runs differ by up to 1.9× in add and copy: the machine was disturbed; --best shows the undisturbed figure.</p>' "$scratch/median-disturbed.html" ||
  fail "--median --html: no sentence on the disagreeing repeats"
grep -qF 'Run 1: the 3 runs differ by up to 1.9× in add and copy: the machine was disturbed; the figures here are the best of them, the undisturbed figure.</p>' "$scratch/best-disturbed.html" ||
  fail "--best --html: no sentence on the disagreeing repeats"
[ "$(grep -c 'class="disagreement"' "$scratch/best-disturbed.html")" -eq 1 ] ||
  fail "--best --html: the steady group (2 % apart) is called disturbed"
expect 2 0 "--median excludes --best" --median --best $disturbed
# --compare: the first run selected is the base. fixtures/compare-run.txt is the first of the
# identical runs with each figure times a factor of the base's level at its size (2 in L1, 1.5
# in L2, 1.25 in L3, 0.5 in RAM; latency 1.5 in L3 and 2 in RAM) and its last size left out:
# the table of each level gives those factors for the nine kernels and both chains, RAM from
# the two sizes both runs have (the CSV and JSON figures: readback_test.py).
compared=(--section 1 fixtures/identical-runs.txt fixtures/compare-run.txt)
run "$scratch/compare.html" "$scratch/err" --compare --html "${compared[@]}" || fail "--compare --html: status $?"
grep -qF '<thead><tr><th class="text">in L1 / L2 / L3 / RAM: run ÷ base</th><th>L1<br><small>4–32 KB</small></th><th>L2<br><small>64–512 KB</small></th><th>L3<br><small>1024–8192 KB</small></th><th>RAM<br><small>16384–65536 KB</small></th></tr></thead>' "$scratch/compare.html" ||
  fail "--compare --html: no heading of the base's levels"
cell() { echo "<td title=\"median of $1 sizes\">$2</td>"; }
for kernel in "Dble dot" "Sngl dot" "Int dot" "Dble add" "Sngl add" "Int add" "Dble copy" "Sngl copy" "Int copy"; do
  row="<tr><td class=\"text\">$kernel (MB/s)</td>$(cell 4 2.00)$(cell 4 1.50)$(cell 4 1.25)$(cell 2 0.50)</tr>"
  grep -qxF "$row" "$scratch/compare.html" || fail "--compare --html: no row $row"
done
for chain in random page; do
  row="<tr class=\"latency\"><td class=\"text\">latency, $chain chain (ns per load)</td>$(cell 4 1.00)$(cell 4 1.00)$(cell 4 1.50)$(cell 2 2.00)</tr>"
  grep -qxF "$row" "$scratch/compare.html" || fail "--compare --html: no row $row"
done
expect 0 5 "" --compare "${compared[@]}"
[ "$(tail -1 "$scratch/out")" = "  ÷ run 1 fixtures/identical-runs.txt #1: Dble copy 2.00 in L1, 1.50 in L2, 1.25 in L3, 0.50 in RAM; random load 1.00 in L1, 1.00 in L2, 1.50 in L3, 2.00 in RAM" ] ||
  fail "--compare listing: $(tail -1 "$scratch/out")"
[ "$(grep -c '<svg [^>]*class="chart compare-chart"' "$scratch/compare.html")" -eq 3 ] || fail "--compare --html: not a chart per operation"
grep -q 'compare-chart\|class="compare"' expected/all.html && fail "a page without --compare compares"
# The other way round the copy is the base: the inverse factors, over its own levels.
run "$scratch/compare-back.html" "$scratch/err" --compare --html --section 1 fixtures/compare-run.txt fixtures/identical-runs.txt ||
  fail "--compare the other way: status $?"
grep -q '^<tr><td class="text">Dble add (MB/s)</td><td title="median of [0-9]* sizes">0.50</td>' "$scratch/compare-back.html" ||
  fail "--compare the other way: $(grep 'Dble add (MB/s)' "$scratch/compare-back.html")"
# With --median the groups are the runs: the base is the median of the ten identical runs, and
# each ratio is the run's figure over the group's at the same size.
run "$scratch/compare-median.csv" "$scratch/err" --compare --median --csv fixtures/identical-runs.txt fixtures/compare-run.txt ||
  fail "--compare --median: status $?"
awk -F, 'NR > 1 && $14 != "latency" { key = $12 "," $14 "," $15
           if ($2 == "1-10") base[key] = $16; else if ($2 == "1") { n++
             if (!(key in base) || sprintf("%.4f", $16 / base[key]) != $(NF - 1)) { print "bad " $0; exit 1 } } }
         END { if (n != 126) { print n " lines"; exit 1 } }' "$scratch/compare-median.csv" ||
  fail "--compare --median: ratios not to the group's medians: $(head -c 600 "$scratch/compare-median.csv")"
# Fewer than two runs is refused before anything is written, saying how the options count.
refusal="--compare needs two runs or more, the first as the base; the files give"
expect 2 0 "$refusal 1; nothing written" --compare fixtures/compare-run.txt
expect 2 0 "$refusal 1 (--median takes the repeats of a run as one); nothing written" --compare --median --csv fixtures/identical-runs.txt
expect 2 0 "$refusal 1 (--best takes the repeats of a run as one); nothing written" --compare --best --json fixtures/identical-runs.txt
expect 2 0 "$refusal 1; nothing written" --compare --last --html fixtures/identical-runs.txt
rm -f "$scratch/one.html"
expect 2 0 "$refusal 1; nothing written" --compare --html -o "$scratch/one.html" fixtures/compare-run.txt
[ -e "$scratch/one.html" ] && fail "--compare of one run wrote its -o file"
run "$scratch/out" "$scratch/err" --compare "$scratch/no-such-file.txt"
[ $? -eq 1 ] || fail "--compare of no run: not status 1"
grep -qF -- "$refusal 0; nothing written" "$scratch/err" || fail "--compare of no run: $(cat "$scratch/err")"
run "$scratch/median.csv" "$scratch/err" --median --csv fixtures/repeats.txt || fail "--median --csv: status $?"
group='fixtures/repeats.txt,"1-3,7",4,Thu Dec 24 09:00:00 2026,completed,0.020,1,AuthenticAMD,00A00F11,2445,24680644'
alone='fixtures/repeats.txt,5,1,Thu Dec 24 09:00:04 2026,completed,0.020,1,GenuineIntel,000906EA,3600,24680644'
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
[ "$(head -1 "$scratch/median.csv")" = "file,section,repeats,start,status,seconds_per_test,threads,cpu_vendor,model_code,cpu_mhz,ram_kb_1024,size_kb_1000,level,operation,type,mb_per_s,mb_per_s_min,mb_per_s_max,count,moved_mb_per_s" ] ||
  fail "--median --csv: heading $(head -1 "$scratch/median.csv")"
# --median groups a run's thread sections as the runs are grouped: three repeats of a run with
# four thread sections give one run with four thread sections, each cell the median, lowest
# and highest of the three, in every output. (The 2-thread 8 KB double dot differs.)
repeats3=$scratch/threads-3.txt
sed 's/^      8        50366  /      8        50000  /' $threads >"$scratch/threads-b.txt"
sed 's/^      8        50366  /      8        52000  /' $threads >"$scratch/threads-c.txt"
cat $threads "$scratch/threads-b.txt" "$scratch/threads-c.txt" >"$repeats3"
plainThreadRows=$("${program[@]}" --csv $threads | awk -F, 'NR > 1 && $6 != 1' | wc -l)
[ "$plainThreadRows" -gt 0 ] || fail "--csv: no thread rows in $threads"
for input in $threads "$repeats3"; do
  for selection in "" "--section 1"; do
    # The thread count comes one column later: after the group's count of repeats.
    got=$("${program[@]}" --median $selection --csv "$input" | awk -F, 'NR > 1 && $7 != 1' | wc -l)
    [ "$got" -eq "$plainThreadRows" ] ||
      fail "--median $selection --csv $(basename "$input"): $got thread rows, not $plainThreadRows"
  done
done
run "$scratch/median-threads.csv" "$scratch/err" --median --csv "$repeats3" || fail "--median --csv of repeats with threads: status $?"
grep -q "^$repeats3,1-3,3,Thu Dec 24 20:49:5[0-9] 2026,completed,0.020,2,AuthenticAMD,[0-9A-F]*,[0-9]*,[0-9]*,8,,dot,double,50366,50000,52000,3,50366,1.23$" "$scratch/median-threads.csv" ||
  fail "--median --csv: no 2-thread median line: $(grep ',2,.*,8,,dot,double' "$scratch/median-threads.csv")"
expect 0 5 "" --median "$repeats3"
grep -q ", 2 threads (median of 3)  .* completed" "$scratch/out" || fail "--median listing: $(cat "$scratch/out")"
run "$scratch/median-threads.json" "$scratch/err" --median --json "$repeats3" || fail "--median --json: status $?"
grep -q '"threadSections"' "$scratch/median-threads.json" || fail "--median --json: no threadSections"
grep -q '"min": 50000,' "$scratch/median-threads.json" || fail "--median --json: no spread of the thread cell"
run "$scratch/median-threads.html" "$scratch/err" --median --html "$repeats3" || fail "--median --html: status $?"
grep -q "<h1>All cores at once</h1>" "$scratch/median-threads.html" || fail "--median --html: no thread charts"
grep -q "50366<br><small>50000$(printf '\u2013')52000</small>" "$scratch/median-threads.html" ||
  fail "--median --html: no spread in the thread table"
# A run with thread sections but no latency section names its machine from its first thread
# section in the streamed listing, CSV and JSON, as the page does.
noLatency=$scratch/threads-named.txt
awk '/Memory Latency Test/ { skip = 1 } /Threads at once/ { skip = 0 } !skip' \
  fixtures/named-machines.txt >"$noLatency"
run "$scratch/out" "$scratch/err" "$noLatency" || fail "listing of $noLatency: status $?"
grep -q "^$noLatency #1  .*  AMD EPYC on vm, Linux 7.3.0-fc-v793$" "$scratch/out" ||
  fail "listing of a run with threads alone: no machine: $(head -1 "$scratch/out")"
run "$scratch/out" "$scratch/err" --csv "$noLatency" || fail "--csv of $noLatency: status $?"
grep -q "^$noLatency,1,.*,copy,double,.*,AMD EPYC,vm,Linux 7.3.0-fc-v793$" "$scratch/out" ||
  fail "--csv of a run with threads alone: no machine columns: $(sed -n 2p "$scratch/out")"
run "$scratch/out" "$scratch/err" --json "$noLatency" || fail "--json of $noLatency: status $?"
[ "$(grep -c '"machineLine"' "$scratch/out")" -eq 1 ] &&
  grep -B2 -A1 '"cpuName": "AMD EPYC"' "$scratch/out" | grep -q '"host": "vm"' ||
  fail "--json of a run with threads alone: no machineLine"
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
grep -q "^Usage: QuorvReport \[--csv | --json | --html | --svg\] \[-o FILE | --output FILE\] \[--last\] \[--section N\]... \[--median | --best\] \[--compare\] FILE...$" "$scratch/out" ||
  fail "--help: no usage line"

# A file name in UTF-8 comes out as it is in every output, not taken byte by byte for Latin-1.
# A Windows program gets its command line in the ANSI code page (Latin-1 here), which holds
# no CJK; there the name has only the accented letters, and comes out as the same UTF-8.
if [ "${program[0]}" = wine ]; then name="r\u00e9sum\u00e9.txt"; else name="r\u00e9sum\u00e9-\u673a\u5668.txt"; fi
name=$(printf "$name")
mkdir -p "$scratch/names"
cp $threads "$scratch/names/$name"
for format in listing csv json html; do
  option=(); [ "$format" != listing ] && option=(--$format)
  (cd "$scratch/names" && "${program[@]}" "${option[@]}" "$name") >"$scratch/name.out" 2>"$scratch/err" ||
    fail "$format of $name: status $?: $(cat "$scratch/err")"
  grep -qF "$name" "$scratch/name.out" || fail "$format of $name: the name is not in it as it is: $(grep -ao 'r.\{0,12\}sum.\{0,16\}txt' "$scratch/name.out" | head -1)"
  grep -qF "$(printf 'r\u00c3')" "$scratch/name.out" && fail "$format of $name: the name is encoded twice"
done
# A name that is no UTF-8 (a Latin-1 byte) is taken as Latin-1, as the texts of a file are.
if [ "${program[0]}" != wine ]; then
  cp $threads "$scratch/names/$(printf 'caf\xe9.txt')"
  (cd "$scratch/names" && "${program[@]}" "$(printf 'caf\xe9.txt')") >"$scratch/name.out" 2>&1
  grep -q "^$(printf 'caf\u00e9.txt') #1 " "$scratch/name.out" || fail "a Latin-1 name: $(head -1 "$scratch/name.out")"
fi

# On Windows a device name is written to directly, never through a temporary file beside it:
# NUL takes the report, CON shows it on the console (a terminal, made by script(1), gives
# the program one).
if [ "${program[0]}" = wine ]; then
  for device in NUL nul; do
    "${program[@]}" --csv -o $device $mixed >/dev/null 2>"$scratch/err"
    status=$?
    [ $status -eq 0 ] || fail "-o $device: status $status: $(cat "$scratch/err")"
  done
  # Without a console CON cannot be written: the reason is the write's, not a name too long
  # for a temporary file beside it.
  for device in CON con.txt; do
    "${program[@]}" --csv -o $device $mixed >/dev/null 2>"$scratch/err"
    status=$?
    [ $status -eq 1 ] && grep -q "^QuorvReport: cannot write $device: " "$scratch/err" ||
      fail "-o $device without a console: status $status: $(cat "$scratch/err")"
    grep -q "File name too long" "$scratch/err" && fail "-o $device: taken for a file: $(cat "$scratch/err")"
    rm -f "$scratch/console"
    script -qec "${program[*]} --csv -o $device $mixed; echo status=\$?" "$scratch/console" \
      >/dev/null 2>&1 </dev/null
    grep -aq "status=0" "$scratch/console" && grep -aq "file,section,start," "$scratch/console" ||
      fail "-o $device: not written on the console: $(tr -d '\033' <"$scratch/console" | tail -c 300)"
  done
fi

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
  # One run followed by as many minimal thread sections (a tenth of them under Wine), in
  # every output and every selection: the thread sections go to the output as they come,
  # none is held.
  [ "${program[0]}" = wine ] && thousands=100 && count=100000
  thread=$'\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 4 Threads at once\r\n\r\n'
  thread+=$'      0.100 seconds per test, Start Tue Dec 22 14:17:50 2026\r\n\r\n'
  chunk=""
  for _ in $(seq 1000); do chunk+=$thread; done
  printf '%s' "$chunk" >"$scratch/chunk"
  { sed '/Threads at once/,$d' $threads; printf '\r\n'
    for _ in $(seq $thousands); do cat "$scratch/chunk"; done; } >"$scratch/many.txt"
  rm -f "$scratch/chunk"
  for selection in "" --last --median "--last --median" "--section 1"; do
    for format in listing csv json html svg; do
      option=(); [ "$format" != listing ] && option=(--$format)
      (ulimit -v $limit; exec "${program[@]}" "${option[@]}" $selection "$scratch/many.txt") \
        >"$scratch/many.out" 2>"$scratch/err"
      status=$?
      [ $status -eq 0 ] ||
        fail "$count thread sections, $format $selection, address space $limit KB: status $status: $(head -c 300 "$scratch/err")"
      if [ "$format" = listing ]; then
        case $selection in
          *--median*) want=2 ;;
          *) want=$((count + 1)) ;;
        esac
        [ "$(wc -l <"$scratch/many.out")" -eq $want ] ||
          fail "$count thread sections, $selection: $(wc -l <"$scratch/many.out") lines listed, not $want"
      fi
    done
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
  # --last reads a file again for the thread sections of its last completed run, and holds
  # them from a pipe: the same lines either way.
  cat $mixed $threads >"$scratch/last.txt"
  "${program[@]}" --last --csv "$scratch/last.txt" >"$scratch/twice.txt" 2>/dev/null
  "${program[@]}" --last --csv /dev/stdin <"$scratch/last.txt" 2>/dev/null |
    sed "s|^/dev/stdin,|$scratch/last.txt,|" >"$scratch/held.txt"
  [ "$(awk -F, '$6 != 1' "$scratch/twice.txt" | wc -l)" -gt 100 ] && cmp -s "$scratch/twice.txt" "$scratch/held.txt" ||
    fail "--last of a file read again differs from a pipe's: $(diff "$scratch/twice.txt" "$scratch/held.txt" | head -5)"
  # So do the run-end sections of that run (its loaded-latency section), in every output.
  cat $mixed fixtures/loaded-latency-run.txt >"$scratch/last.txt"
  for format in "" --csv --json; do
    "${program[@]}" --last $format "$scratch/last.txt" >"$scratch/twice.txt" 2>/dev/null
    cat "$scratch/last.txt" | "${program[@]}" --last $format /dev/stdin 2>/dev/null |
      sed "s|/dev/stdin|$scratch/last.txt|" >"$scratch/held.txt"
    grep -q "loaded" "$scratch/twice.txt" && cmp -s "$scratch/twice.txt" "$scratch/held.txt" ||
      fail "--last $format of a file read again differs from a pipe's: $(diff "$scratch/twice.txt" "$scratch/held.txt" | head -5)"
  done
fi

# The listing and the CSV read each file twice; a run that appends its latency and thread
# sections between the two readings changes nothing: the second stops where the first did,
# so the output is that of the file as it was then. (A preloaded fopen appends them.)
if [ "${program[0]}" != wine ] && ! grep -qa __asan_init "${program[${#program[@]}-1]}"; then
  ${CC:-cc} -shared -fPIC -o "$scratch/grow.so" grow_on_reopen.c -ldl ||
    fail "cannot build the preload that grows a file"
  kinds=fixtures/all-kinds.txt
  at=$(grep -abo "      Memory Latency Test" $kinds | head -1 | cut -d: -f1)
  head -c "$at" $kinds >"$scratch/grow.first"
  tail -c +"$((at + 1))" $kinds >"$scratch/grow.rest"
  for format in listing csv; do
    option=(); [ "$format" != listing ] && option=(--$format)
    cp "$scratch/grow.first" "$scratch/grow.txt"
    "${program[@]}" "${option[@]}" "$scratch/grow.txt" >"$scratch/grow.want"
    GROW_PATH=$scratch/grow.txt GROW_WITH=$scratch/grow.rest LD_PRELOAD=$scratch/grow.so \
      "${program[@]}" "${option[@]}" "$scratch/grow.txt" >"$scratch/grow.got"
    cmp -s "$scratch/grow.txt" $kinds || fail "$format: the file did not grow between its readings"
    cmp -s "$scratch/grow.got" "$scratch/grow.want" ||
      fail "$format of a file that grew between its readings: $(diff "$scratch/grow.want" "$scratch/grow.got" | head -4)"
  done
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
