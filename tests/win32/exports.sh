#!/usr/bin/env bash
# Checks that QuorvRun.exe exports its three dialog procedures by their plain names.
# Usage: exports.sh OBJDUMP QuorvRun.exe
set -euo pipefail
objdump=$1 program=$2
names=$("$objdump" -p "$program" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\s*\[ *[0-9]*\] *//p' | sort | tr '\n' ' ')
expected="AboutDlgProc RunPanel TestPanel "
if [ "$names" != "$expected" ]; then
  echo "exported names: '$names', expected: '$expected'"
  exit 1
fi
echo "exports: $names"
