#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the programs under bin/, their manual pages under
# share/man/man1/, the README, the design notes and Debian's two documents under
# share/doc/quorvrun/; the installed programs run from there.
# Usage: install_test.sh <build dir> <source dir> <program name>...
set -u
build=$1 source=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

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
for note in "$source"/docs/*.md; do
    [ -e "$note" ] && docs+=("$(basename "$note")")
done
for doc in "${docs[@]}"; do
    expected+=("share/doc/quorvrun/$doc")
done
cmp -s "$prefix/share/doc/quorvrun/README.md" "$source/README.md" || fail "README.md not installed"
zcat "$prefix/share/doc/quorvrun/changelog.gz" | grep -q '^quorvrun (' ||
    fail "changelog.gz is not a Debian changelog"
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

[ "$failures" -eq 0 ] && echo "install into $prefix: all checks passed"
exit $((failures > 0))
