#!/usr/bin/env bash
# Checks that QuorvRun.exe exports its three dialog procedures by their plain names.
# Usage: exports.sh OBJDUMP QuorvRun.exe
source "$(dirname "$0")/../support/test_preamble.sh"
set -eo pipefail
objdump=$1 program=$2
names=$("$objdump" -p "$program" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\s*\[ *[0-9]*\] *//p' | sort | tr '\n' ' ')
expected="AboutDlgProc RunPanel TestPanel "
[ "$names" = "$expected" ] || fail "exported names: '$names', expected: '$expected'"
finish "exports: $names"
