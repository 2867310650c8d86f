#!/usr/bin/env bash
# `make run`: the program on one core, which it says first, then where the results went and
# what to do next. RUN_CPU picks the core; by default the last one this process may use.
# Usage: run-pinned.sh <program> [word...]
set -u
program=$1
shift
cpu=${RUN_CPU:-}
if [ -z "$cpu" ]; then
  cpu=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status | tr ',' '\n' |
        sed 's/.*-//' | sort -n | tail -n 1)
fi
echo "Measuring on CPU $cpu alone (RUN_CPU=n picks another one)"
taskset -c "$cpu" "$program" "$@"
status=$?
[ $status -eq 0 ] &&
  echo "The results are in $PWD/ZiraVEDO.txt; next: make report turns them into report.html"
exit $status
