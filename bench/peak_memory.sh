#!/usr/bin/env bash
# Peak memory (maximum resident set, GNU time's %M) of each QuorvReport output on a results file
# of a million minimal sections (134 MB), and the time each took. A measurement, not a test.
# Usage: peak_memory.sh QUORVREPORT [SCRATCH_DIR] [SECTIONS]
set -euo pipefail
program=$1
scratch=${2:-$(dirname "$program")}
sections=${3:-1000000}
file=$scratch/peak-memory-bench.txt
section=$'\r\n      Memory Reading Speed Test Version 3.12 by Orvek Stellamere\r\n\r\n'
section+=$'      0.100 seconds per test, Start Tue Dec 22 14:17:50 2026\r\n\r\n'
chunk=""
for _ in $(seq 1000); do chunk+=$section; done
printf '%s' "$chunk" >"$file.chunk"
for _ in $(seq $((sections / 1000))); do cat "$file.chunk"; done >"$file"
rm -f "$file.chunk"
echo "$(basename "$program") on $sections sections ($(stat -c %s "$file") bytes), output to /dev/null:"
printf '%-10s %12s %8s\n' output "peak RSS KB" seconds
for format in listing csv json html svg; do
  option=(); [ "$format" != listing ] && option=(--$format)
  status=0
  /usr/bin/time -o "$file.time" -f '%M %e' "$program" "${option[@]}" "$file" >/dev/null 2>&1 ||
    status=$?
  read -r peak seconds < <(tail -n 1 "$file.time")
  printf '%-10s %12s %8s%s\n' "$format" "$peak" "$seconds" "$([ $status -eq 0 ] || echo "  (exit $status)")"
done
rm -f "$file" "$file.time"
