#!/usr/bin/env bash
# The include check fails for each kind of forbidden include: a copy of the source folders
# passes as it is, then fails with one forbidden line added, case by case.
# Usage: include_graph_test.sh SOURCE-ROOT
set -uo pipefail

root=$1
check=$root/scripts/check-include-graph.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  for folder in platform resources core engine sysinfo report run shell; do
    cp -r "$root/$folder" "$work/tree/"
  done
}

copy
if ! bash "$check" "$work/tree" >"$work/out" 2>&1; then
  echo "FAIL: the unchanged copy does not pass"
  cat "$work/out"
  failures=$((failures + 1))
fi

# file | line added | what the check must name
cases='
engine/timed_run.cpp|#include "shell/panels.h"|engine/ may not include shell/
core/settings.cpp|#include "report/results_table.h"|core/ may not include report/
platform/platform.h|#include "core/settings.h"|platform/ may not include core/
report/results_file.cpp|#include "run/sweep.h"|report/ may not include run/
sysinfo/system_description.cpp|#include "shell/terminal/screen.h"|sysinfo/ may not include shell/terminal/
shell/panels.cpp|#include "shell/win32/win32_shell.h"|shell/ may not include shell/win32/
run/bandwidth_sweep.cpp|#include "shell/panels.h"|run/ may not include shell/
shell/terminal/main.cpp|#include "shell/win32/win32_shell.h"|shell/terminal/ may not include shell/win32/
engine/kernels.cpp|#include "tests/support/test_paths.h"|none of the program'"'"'s folders
sysinfo/system_description.cpp|#include <windows.h>|<windows.h> belongs in
shell/panels.cpp|#include <curses.h>|<curses.h> belongs in
shell/terminal/screen.cpp|#include <curses.h>|<curses.h> belongs in
extra/new.cpp|#include "core/settings.h"|extra/ holds program code but has no line
'
while IFS='|' read -r file line expected; do
  [ -n "$file" ] || continue
  copy
  mkdir -p "$(dirname "$work/tree/$file")"
  printf '%s\n' "$line" >>"$work/tree/$file"
  if bash "$check" "$work/tree" >"$work/out" 2>&1; then
    echo "FAIL: $line in $file passed"
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$work/out"; then
    echo "FAIL: $line in $file: no \"$expected\" in"
    cat "$work/out"
    failures=$((failures + 1))
  else
    echo "rejected: $line in $file"
  fi
done <<<"$cases"

[ $failures -eq 0 ] && echo "include check: every forbidden include rejected"
exit $((failures > 0))
