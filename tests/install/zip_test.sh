#!/usr/bin/env bash
# The Windows zip: every program and the README in it, nothing else; unpacked, its
# QuorvRun.exe makes a batch run under Wine, the others answer --version, and QuorvReport.exe
# reads what QuorvRun.exe wrote.
# Run inside scripts/with-wine.sh. Usage: zip_test.sh <CPackConfig.cmake> <program name>...
source "$(dirname "$0")/../support/test_preamble.sh"
config=$1
shift

cpack --config "$config" -G ZIP -B "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
zips=("$work"/out/*.zip)
[ "${#zips[@]}" -eq 1 ] && [ -f "${zips[0]}" ] || { echo "FAIL: no single .zip made" >&2; exit 1; }
zip=${zips[0]}
folder=$(basename "$zip" .zip)
unzip -l "$zip"

wanted=("$folder/README.md")
for program in "$@"; do wanted+=("$folder/$program.exe"); done
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$listed" = "$(printf '%s\n' "${wanted[@]}" | sort)" ] ||
    fail "the zip holds [$listed], expected [${wanted[*]}]"

mkdir "$work/unpacked" && cd "$work/unpacked" || exit 1
unzip -q "$zip" || fail "unzip failed"
cd "$folder" || exit 1
for program in "$@"; do
    [ "$program" = QuorvRun ] && continue
    timeout 60 wine "$program.exe" --version >out 2>&1 </dev/null ||
        fail "$program.exe --version failed under Wine: $(cat out)"
done
timeout 120 wine QuorvRun.exe Auto KB 8 msecs 1 </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 0 ] || fail "QuorvRun.exe Auto KB 8 msecs 1 under Wine: exit status $status"
grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "QuorvRun.exe wrote no complete section"
rows=$(tr -d '\r' < ZiraVEDO.txt | awk 'NF == 10 && ($1 == 4 || $1 == 8)' | wc -l)
[ "$rows" -eq 2 ] || fail "QuorvRun.exe wrote $rows rows of speeds, expected 2"

# QuorvReport, when shipped, reads the section just written: one completed run of 2 rows.
if printf '%s\n' "$@" | grep -qx QuorvReport; then
    timeout 60 wine QuorvReport.exe ZiraVEDO.txt </dev/null >report 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "QuorvReport.exe on the new results file: exit status $status ($(cat err))"
    grep -q '^ZiraVEDO.txt #1 .* 2 rows  completed ' report ||
        fail "QuorvReport.exe does not list the run: $(cat report)"
fi

finish "Windows zip $(basename "$zip"): all checks passed"
