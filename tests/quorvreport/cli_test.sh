#!/usr/bin/env bash
# QuorvReport through its command line: each output of the fixtures byte for byte against
# expected/ (the same files for both builds, so both give the same bytes), -o, selection,
# exit status and one-line errors that name the file.
# Usage: cli_test.sh SCRATCH_DIR PROGRAM...   (e.g. PROGRAM = wine build/win32/QuorvReport.exe)
# UPDATE=1 rewrites expected/ from this build's output instead of comparing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$1
shift
program=("$@")
mkdir -p "$scratch"
cd "$here"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

inputs=(fixtures/machine-run-1.txt fixtures/machine-run-2.txt fixtures/machine-run-3.txt
        fixtures/mixed-lf.txt)

# run OUT ERR ARGS...: the program's status, standard output and standard error.
run() {
  local out=$1 err=$2
  shift 2
  "${program[@]}" "$@" >"$out" 2>"$err"
}

for format in listing csv json html svg; do
  option=(); [ "$format" != listing ] && option=(--$format)
  extension=$format; [ "$format" = listing ] && extension=txt
  expected=expected/all.$extension
  run "$scratch/out.$extension" "$scratch/err" "${option[@]}" "${inputs[@]}"
  status=$?
  [ $status -eq 0 ] || fail "$format: status $status"
  [ -s "$scratch/err" ] && fail "$format: wrote to standard error: $(head -c 300 "$scratch/err")"
  if [ "${UPDATE:-0}" = 1 ]; then
    cp "$scratch/out.$extension" "$expected"
  elif ! cmp -s "$scratch/out.$extension" "$expected"; then
    fail "$format: output differs from $expected (see $scratch/out.$extension)"
  fi
  # -o and --output write the same bytes as standard output.
  rm -f "$scratch/file.$extension"
  run /dev/null "$scratch/err" "${option[@]}" -o "$scratch/file.$extension" "${inputs[@]}" ||
    fail "$format -o: status $?"
  cmp -s "$scratch/file.$extension" "$scratch/out.$extension" || fail "$format: -o differs"
  rm -f "$scratch/file.$extension"
  run /dev/null "$scratch/err" "${option[@]}" --output "$scratch/file.$extension" "${inputs[@]}"
  cmp -s "$scratch/file.$extension" "$scratch/out.$extension" || fail "$format: --output differs"
done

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
expect 0 2 "" --last $mixed fixtures/machine-run-1.txt
grep -q "mixed-lf.txt #3 .* failed" "$scratch/out" || fail "--last: $(cat "$scratch/out")"
expect 0 1 "" --last --section 3 $mixed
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
grep -q "^Usage: QuorvReport \[--csv | --json | --html | --svg\] \[-o FILE | --output FILE\] \[--last\] \[--section N\]... FILE...$" "$scratch/out" ||
  fail "--help: no usage line"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "QuorvReport command line: all checks passed"
