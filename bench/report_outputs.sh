#!/usr/bin/env bash
# Each QuorvReport output of a 100 MB results file (a fixture repeated) beside a Python loop
# that splits every line of the same file: all on one core, interleaved round after round;
# the best and the median time of each, and the ratio of the best to the Python loop's best.
# Several programs (LABEL=PROGRAM, e.g. an older build) are compared in the same rounds. A
# measurement, not a test.
# Usage: report_outputs.sh FIXTURE SCRATCH_DIR [LABEL=]PROGRAM...  (ROUNDS=5, CPU=n)
set -euo pipefail
fixture=$1
scratch=$2
shift 2
rounds=${ROUNDS:-5}
cpu=${CPU:-$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status | tr ',' '\n' |
             sed 's/.*-//' | sort -n | tail -n 1)}
file=$scratch/report-outputs-bench.txt
copies=$(( (100000000 + $(stat -c %s "$fixture") - 1) / $(stat -c %s "$fixture") ))
python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(data * int(sys.argv[3]))' "$fixture" "$file" "$copies"

names=("python line split")
commands=("python3 -c 'import sys
for line in open(sys.argv[1], \"rb\"): line.split()' $file")
for argument in "$@"; do
  label=${argument%%=*}
  program=${argument#*=}
  [ "$label" = "$argument" ] && label=$(basename "$program")
  for format in listing csv json html; do
    option=""; [ "$format" != listing ] && option=--$format
    names+=("$label ${option:-(listing)}")
    commands+=("$program $option $file")
  done
done

declare -A times
for round in $(seq "$rounds"); do
  for i in "${!commands[@]}"; do
    start=$(date +%s%N)
    taskset -c "$cpu" bash -c "${commands[$i]}" >/dev/null
    times[$i]+="$(( ($(date +%s%N) - start) / 1000000 )) "
  done
done

echo "$(stat -c %s "$file") bytes ($copies copies of $(basename "$fixture")), CPU $cpu, $rounds rounds"
printf '%-34s %9s %9s %10s\n' "" "best s" "median s" "best/python"
base=""
for i in "${!commands[@]}"; do
  read -r best median < <(tr ' ' '\n' <<< "${times[$i]}" | grep . | sort -n |
                          awk '{ t[NR] = $1 } END { print t[1], t[int((NR + 1) / 2)] }')
  [ -z "$base" ] && base=$best
  awk -v n="${names[$i]}" -v b="$best" -v m="$median" -v p="$base" \
    'BEGIN { printf "%-34s %9.2f %9.2f %10.2f\n", n, b / 1000, m / 1000, b / p }'
done
rm -f "$file"
