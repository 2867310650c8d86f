#!/usr/bin/env bash
# The Debian package: well formed (dpkg-deb --info, lintian without errors), its run-time
# libraries declared, the shipped files in place; installed with dpkg -i on this machine,
# its QuorvRun makes a run that its QuorvReport reads, and it is removed again. The install
# needs root.
# Usage: deb_test.sh <CPackConfig.cmake> <program name>...
source "$(dirname "$0")/../support/test_preamble.sh"
config=$1
shift
installed_here=0
cleanupTest() {
    [ "$installed_here" -eq 1 ] && dpkg -r quorvrun >/dev/null 2>&1
}

cpack --config "$config" -G DEB -B "$work/out" >"$work/log" 2>&1 ||
    { cat "$work/log" >&2; echo "FAIL: cpack failed" >&2; exit 1; }
debs=("$work"/out/*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single .deb made" >&2; exit 1; }
deb=${debs[0]}

dpkg-deb --info "$deb" || fail "dpkg-deb --info failed"
[ "$(dpkg-deb -f "$deb" Package)" = quorvrun ] || fail "the package is not named quorvrun"
version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -qE '(^|, )libncursesw?6 ' || fail "ncurses is not among the dependencies: $depends"
echo "$depends" | grep -qE '(^|, )libc6 ' || fail "libc6 is not among the dependencies: $depends"

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
links=$(dpkg-deb -c "$deb" | awk '/^l/ { print $6, $8 }')
for program in "$@"; do
    for file in "./usr/bin/$program" "./usr/share/man/man1/$program.1.gz"; do
        echo "$contents" | grep -qxF "$file" || fail "$file is not in the package"
    done
    lower=$(echo "$program" | tr '[:upper:]' '[:lower:]')
    echo "$links" | grep -qxF "./usr/bin/$lower $program" || fail "no link usr/bin/$lower to $program: $links"
    echo "$links" | grep -qxF "./usr/share/man/man1/$lower.1.gz $program.1.gz" ||
        fail "no link usr/share/man/man1/$lower.1.gz to $program.1.gz: $links"
done
for file in README.md copyright changelog.gz; do
    echo "$contents" | grep -qxF "./usr/share/doc/quorvrun/$file" ||
        fail "usr/share/doc/quorvrun/$file is not in the package"
done

# Errors fail; warnings and notes are shown.
lintian --fail-on error --display-level '>=info' "$deb" >"$work/lintian" 2>&1
lint_status=$?
grep -v '^running with root' "$work/lintian"
[ "$lint_status" -eq 0 ] || fail "lintian reports errors (status $lint_status)"

if [ "$(id -u)" -ne 0 ]; then
    echo "not root: the package is not installed (dpkg -i needs root)"
    [ "$failures" -eq 0 ] && exit 77
    exit 1
fi

# One package operation at a time, with the project's dependency install among them.
exec 9>/var/lock/quorvrun-install-deps.lock
flock -w 300 9 || { echo "FAIL: package lock not taken" >&2; exit 1; }
dpkg-query -W -f='${Status}' quorvrun 2>/dev/null | grep -q 'install ok installed' ||
    installed_here=1
dpkg -i "$deb" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "dpkg -i failed"; }
[ "$(dpkg-query -W -f='${Version}' quorvrun 2>/dev/null)" = "$version" ] ||
    fail "dpkg does not list quorvrun $version as installed"

for program in "$@"; do
    [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is not installed"
    [ -f "/usr/share/man/man1/$program.1.gz" ] || fail "the manual page of $program is not installed"
done
/usr/bin/QuorvRun --version | grep -qF "Version $version" ||
    fail "QuorvRun --version does not name the package's version $version"
/usr/bin/quorvrun --version | grep -qF "Version $version" || fail "quorvrun --version does not answer"

mkdir "$work/run" && cd "$work/run" || exit 1
timeout 60 /usr/bin/QuorvRun Auto KB 8 msecs 1 </dev/null >out 2>err
status=$?
[ "$status" -eq 0 ] || fail "installed QuorvRun Auto KB 8 msecs 1: exit status $status ($(cat err))"
[ "$(grep -cE '^ +(4|8) ' out)" -eq 2 ] || fail "installed QuorvRun did not print 2 rows: $(cat out)"
grep -q 'End of test' ZiraVEDO.txt 2>/dev/null || fail "installed QuorvRun wrote no complete section"

# QuorvReport, when shipped, reads the section just written: one completed run of 2 rows.
if printf '%s\n' "$@" | grep -qx QuorvReport; then
    timeout 60 /usr/bin/QuorvReport ZiraVEDO.txt </dev/null >report 2>err
    status=$?
    [ "$status" -eq 0 ] || fail "installed QuorvReport on the new results file: exit status $status ($(cat err))"
    grep -q '^ZiraVEDO.txt #1 .* 2 rows  completed ' report ||
        fail "installed QuorvReport does not list the run: $(cat report)"
fi

finish "Debian package $(basename "$deb"): all checks passed"
