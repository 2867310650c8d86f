# Sourced by the shell tests of whole programs: a scratch folder removed at exit (after the
# test's own `cleanupTest`, when it defines one), the failure count with `fail`, the earlier
# content a run must leave alone, and `finish`, the closing line and exit status.
# Usage: source "$(dirname "$0")/../support/test_preamble.sh"
set -u
work=$(mktemp -d)
leaveTest() {
    declare -F cleanupTest >/dev/null && cleanupTest
    rm -rf "$work"
}
trap leaveTest EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Content that a run must leave byte for byte: no final line end, a CR, an 8-bit byte.
earlier() { printf 'earlier section\r\nlast line without end\r\xe9'; }

# finish <text>: prints the text when every check passed; exits 1 after any failure.
finish() {
    [ "$failures" -eq 0 ] && echo "$1"
    exit $((failures > 0))
}
