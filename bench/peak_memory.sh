#!/usr/bin/env bash
# Peak memory (maximum resident set, GNU time's %M) and time of each QuorvReport output, plain
# and with --median, on two kinds of file: minimal sections one after another (each a title
# and a start line, 134 bytes), and one completed run followed by minimal thread sections
# (150 bytes each). A measurement, not a test.
# Usage: peak_memory.sh QUORVREPORT [SCRATCH_DIR] [SECTIONS...]   (default 1000000)
set -euo pipefail
program=$1
scratch=${2:-$(dirname "$program")}
shift $(( $# >= 2 ? 2 : 1 ))
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000000)
here=$(cd "$(dirname "$0")" && pwd)
file=$scratch/peak-memory-bench.txt
own=$'\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r\n\r\n'
own+=$'      0.100 seconds per test, Start Tue Dec 22 14:17:50 2026\r\n\r\n'
thread=$'\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere, 4 Threads at once\r\n\r\n'
thread+=$'      0.100 seconds per test, Start Tue Dec 22 14:17:50 2026\r\n\r\n'
# The completed run of a fixture, its own section alone (its thread sections cut off).
run=$(sed '/Threads at once/,$d' "$here/../tests/quorvreport/fixtures/threads-run.txt")

# write_file KIND COUNT: the file of COUNT sections of KIND (own or thread).
write_file() {
  local section=$own chunk=""
  [ "$1" = thread ] && section=$thread
  for _ in $(seq 1000); do chunk+=$section; done
  printf '%s' "$chunk" >"$file.chunk"
  { [ "$1" = thread ] && printf '%s\r\n' "$run"
    for _ in $(seq $(($2 / 1000))); do cat "$file.chunk"; done; } >"$file"
  rm -f "$file.chunk"
}

for count in "${counts[@]}"; do
  for kind in own thread; do
    write_file $kind "$count"
    if [ $kind = own ]; then what="$count sections"; else what="one run and $count thread sections"; fi
    echo "$(basename "$program") on $what ($(stat -c %s "$file") bytes), output to /dev/null:"
    printf '%-10s %12s %8s %20s %8s\n' output "peak RSS KB" seconds "--median peak RSS KB" seconds
    for format in listing csv json html svg; do
      option=(); [ "$format" != listing ] && option=(--$format)
      line=$(printf '%-10s' "$format")
      for median in "" --median; do
        status=0
        /usr/bin/time -o "$file.time" -f '%M %e' "$program" "${option[@]}" $median "$file" \
          >/dev/null 2>&1 || status=$?
        read -r peak seconds < <(tail -n 1 "$file.time")
        width=12; [ -n "$median" ] && width=20
        line+=$(printf " %${width}s %8s" "$peak" "$seconds")
        [ $status -eq 0 ] || line+=" (exit $status)"
      done
      echo "$line"
    done
    echo
  done
done
rm -f "$file" "$file.time"
