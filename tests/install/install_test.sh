#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the programs under bin/, their manual pages under
# share/man/man1/, each with a lower-case link beside it, the README, the design notes
# (docs/, as the README links them) and Debian's two documents under share/doc/quorvrun/;
# the installed programs run from there, by either name.
# Usage: install_test.sh <build dir> <source dir> <program name>...
build=$1 source=$2
shift 2
source "$(dirname "$0")/../support/test_preamble.sh"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }

expected=()
for program in "$@"; do
    expected+=("bin/$program" "share/man/man1/$program.1.gz")
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed as a program"
    cmp -s <(zcat "$prefix/share/man/man1/$program.1.gz") "$source/man/$program.1" ||
        fail "share/man/man1/$program.1.gz is not man/$program.1"
    "$prefix/bin/$program" --version >"$work/out" 2>&1 ||
        fail "installed $program --version failed: $(cat "$work/out")"
done
docs=(README.md copyright changelog.gz)
while IFS= read -r note; do docs+=("$note"); done < <(cd "$source" && find docs -type f)
for doc in "${docs[@]}"; do
    expected+=("share/doc/quorvrun/$doc")
done
for doc in README.md $(cd "$source" && find docs -type f); do
    cmp -s "$prefix/share/doc/quorvrun/$doc" "$source/$doc" || fail "$doc is not installed as it is"
done
zcat "$prefix/share/doc/quorvrun/changelog.gz" | grep -q '^quorvrun (' ||
    fail "changelog.gz is not a Debian changelog"
# The lower-case names: links to the program and its page, in the same folders.
links=()
for program in "$@"; do
    lower=$(echo "$program" | tr '[:upper:]' '[:lower:]')
    links+=("bin/$lower" "share/man/man1/$lower.1.gz")
    [ "$(readlink "$prefix/bin/$lower")" = "$program" ] || fail "bin/$lower is not a link to $program"
    [ "$(readlink "$prefix/share/man/man1/$lower.1.gz")" = "$program.1.gz" ] ||
        fail "share/man/man1/$lower.1.gz is not a link to $program.1.gz"
    "$prefix/bin/$lower" --version >"$work/out" 2>&1 || fail "installed $lower --version failed: $(cat "$work/out")"
    zgrep -qF "$lower" "$prefix/share/man/man1/$program.1.gz" || fail "the manual page of $program does not name $lower"
done
[ "$(cd "$prefix" && find . -type l | sed 's|^\./||' | sort)" = "$(printf '%s\n' "${links[@]}" | sort)" ] ||
    fail "installed links differ from the list: $(cd "$prefix" && find . -type l)"

# Nothing more and nothing less.
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$installed" = "$wanted" ] ||
    fail "installed files differ from the list: $(diff <(echo "$wanted") <(echo "$installed"))"

# A batch run of the installed program in a folder of its own.
mkdir "$work/run" && cd "$work/run" || exit 1
timeout 60 "$prefix/bin/QuorvRun" Auto KB 8 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "installed QuorvRun Auto KB 8 msecs 1: exit status $status"
[ -s err ] && fail "installed QuorvRun wrote to standard error: $(cat err)"
grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "installed QuorvRun wrote no complete section"

# QuorvReport, when shipped, reads the section just written: one completed run of 2 rows.
if printf '%s\n' "$@" | grep -qx QuorvReport; then
    timeout 60 "$prefix/bin/QuorvReport" ZiraVEDO.txt </dev/null >report 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "installed QuorvReport on the new results file: exit status $status ($(cat err))"
    grep -q '^ZiraVEDO.txt #1 .* 2 rows  completed ' report ||
        fail "installed QuorvReport does not list the run: $(cat report)"
fi

finish "install into $prefix: all checks passed"
