#!/usr/bin/env bash
# The Windows zip: every program, the README for Windows users (README.txt) with the notes it
# links to (docs/) and the copyright file in it, nothing else; the README is the Windows page,
# not the source tree's, and every relative link of it resolves inside the unpacked folder;
# its QuorvRun.exe makes a batch run under Wine and ends with the exit codes the README
# gives, the others answer --version, and the README's QuorvReport.exe command makes its page
# of what QuorvRun.exe wrote.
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

wanted=("$folder/README.txt" "$folder/copyright")
for program in "$@"; do wanted+=("$folder/$program.exe"); done
while IFS= read -r note; do wanted+=("$folder/$note"); done < <(cd "$source" && find docs -type f)
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
[ "$listed" = "$(printf '%s\n' "${wanted[@]}" | sort)" ] ||
    fail "the zip holds [$listed], expected [${wanted[*]}]"

mkdir "$work/unpacked" && cd "$work/unpacked" || exit 1
unzip -q "$zip" || fail "unzip failed"
cd "$folder" || exit 1
cmp -s copyright "$source/packaging/copyright" || fail "the copyright file is not the one the .deb carries"
# The page a Windows user opens: what the two programs are, how to start a run, where the
# results go, the report, the options and the exit codes; none of the source tree's build.
for text in "QuorvRun.exe" "QuorvReport.exe" "Double-click" "QuorvRun.exe Auto" "ZiraVEDO.txt" \
    "QuorvReport.exe --html -o report.html ZiraVEDO.txt" "KB nn" "msecs mm" "--latency" \
    "--threads LIST" "--repeat N" "Exit codes"; do
    grep -qF -- "$text" README.txt || fail "the Windows README does not say '$text'"
done
grep -qE '(^|[^a-z])make (run|test)|apt-get|build/native' README.txt &&
    fail "the Windows README speaks of building from source: $(grep -nE 'make (run|test)|apt-get|build/native' README.txt)"
# Markdown links and pictures: [text](target) and ![text](target), without the web ones.
targets=$(grep -oE '\]\([^)]+\)' README.txt | sed -E 's/^\]\(//; s/\)$//; s/[[:space:]].*//; s/#.*//' |
    grep -vE '^([a-z]+:|$)' | sort -u)
[ "$(printf '%s\n' "$targets" | grep -c .)" -ge 3 ] || fail "the README links to [$targets] only"
for target in $targets; do
    [ -f "$target" ] || fail "the README links to $target, which is not in the zip"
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

# The exit codes of the README's list: 1 for a results file that cannot be opened (a folder
# holds its name), 2 for a value refused.
for code in 1 2; do
    grep -qE "^ +$code  " README.txt || fail "the README gives no exit code $code"
done
mkdir -p refusing/ZiraVEDO.txt
(cd refusing && timeout 120 wine ../QuorvRun.exe Auto KB 8 msecs 1 </dev/null >/dev/null 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "QuorvRun.exe with a folder named ZiraVEDO.txt: exit status $status, not 1"
timeout 120 wine QuorvRun.exe Auto --threads x </dev/null >/dev/null 2>&1
status=$?
[ "$status" -eq 2 ] || fail "QuorvRun.exe Auto --threads x: exit status $status, not 2"

# QuorvReport, when shipped, reads the section just written: one completed run of 2 rows;
# and the README's own command makes the page of it.
if printf '%s\n' "$@" | grep -qx QuorvReport; then
    command="QuorvReport.exe --html -o report.html ZiraVEDO.txt"  # as the README says it
    # shellcheck disable=SC2086 # split into its words, as a command prompt does
    timeout 60 wine $command </dev/null >out 2>&1 || fail "the README's '$command' failed: $(cat out)"
    grep -q '<html' report.html 2>/dev/null && grep -q '<svg' report.html ||
        fail "the README's '$command' made no page with charts"
    timeout 60 wine QuorvReport.exe ZiraVEDO.txt </dev/null >report 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "QuorvReport.exe on the new results file: exit status $status ($(cat err))"
    grep -q '^ZiraVEDO.txt #1 .* 2 rows  completed ' report ||
        fail "QuorvReport.exe does not list the run: $(cat report)"
fi

finish "Windows zip $(basename "$zip"): all checks passed"
