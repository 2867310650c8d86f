#!/usr/bin/env bash
# The Windows zip: every program, the README with the notes it links to (docs/) and the
# copyright file in it, nothing else; every relative link of the README resolves inside the
# unpacked folder; its QuorvRun.exe makes a batch run under Wine, the others answer --version,
# and QuorvReport.exe reads what QuorvRun.exe wrote.
# Run inside scripts/with-wine.sh. Usage: zip_test.sh <CPackConfig.cmake> <source dir> <program name>...
source "$(dirname "$0")/../support/test_preamble.sh"
config=$1 source=$2
shift 2

cpack --config "$config" -G ZIP -B "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
zips=("$work"/out/*.zip)
[ "${#zips[@]}" -eq 1 ] && [ -f "${zips[0]}" ] || { echo "FAIL: no single .zip made" >&2; exit 1; }
zip=${zips[0]}
folder=$(basename "$zip" .zip)
unzip -l "$zip"

wanted=("$folder/README.md" "$folder/copyright")
for program in "$@"; do wanted+=("$folder/$program.exe"); done
while IFS= read -r note; do wanted+=("$folder/$note"); done < <(cd "$source" && find docs -type f)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$listed" = "$(printf '%s\n' "${wanted[@]}" | sort)" ] ||
    fail "the zip holds [$listed], expected [${wanted[*]}]"

mkdir "$work/unpacked" && cd "$work/unpacked" || exit 1
unzip -q "$zip" || fail "unzip failed"
cd "$folder" || exit 1
cmp -s copyright "$source/packaging/copyright" || fail "the copyright file is not the one the .deb carries"
# Markdown links and pictures: [text](target) and ![text](target), without the web ones.
targets=$(grep -oE '\]\([^)]+\)' README.md | sed -E 's/^\]\(//; s/\)$//; s/[[:space:]].*//; s/#.*//' |
    grep -vE '^([a-z]+:|$)' | sort -u)
[ -n "$targets" ] || fail "no relative links found in the README"
for target in $targets; do
    [ -e "$target" ] || fail "the README links to $target, which is not in the zip"
done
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
