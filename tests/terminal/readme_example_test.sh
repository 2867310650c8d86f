#!/usr/bin/env bash
# The example run in the README has the layout the batch console prints today: a short run
# through a pipe and the README's example block are compared line by line in their shape,
# headings exactly and every figure by the column it ends in, so the numbers may differ but
# not a heading, a blank line, a column or the count of figures in a row. Rows of the same
# shape one after another count as one, since the example goes to larger sizes.
# Usage: readme_example_test.sh <QuorvRun binary> <README.md>
source "$(dirname "$0")/../support/test_preamble.sh"
program=$(realpath "$1")
readme=$(realpath "$2")

# Each run of digits becomes blanks ending in '#', in the column of its last digit; then
# row lines (figures alone) that repeat the row before are left out.
shapes() {
    awk '{
        line = $0; shape = ""
        while (match(line, /[0-9]+/)) {
            shape = shape substr(line, 1, RSTART - 1) sprintf("%" RLENGTH "s", "#")
            line = substr(line, RSTART + RLENGTH)
        }
        shape = shape line
        if (shape ~ /^[ #.]*#[ #.]*$/ && shape == last) next
        last = shape
        print shape
    }'
}

# The first fenced block after the heading "## A run".
example=$(awk '/^## A run$/ { inRun = 1; next }
               inRun && /^```/ { if (inBlock) exit; inBlock = 1; next }
               inBlock { print }' "$readme")
[ -n "$example" ] || fail "no example block under \"## A run\" in $readme"

# Nine figures after the size on every row of the bandwidth table, within 80 columns.
rows=$(printf '%s\n' "$example" | awk '/^  Used / { used = 1; next }
                                       used && /^ *$/ { if (inRows) exit; next }
                                       used { inRows = 1; print }')
[ -n "$rows" ] || fail "the example shows no rows under its headings"
while IFS= read -r row; do
    [ -z "$row" ] && continue
    [ "$(printf '%s\n' "$row" | awk '{ print NF }')" -eq 10 ] ||
        fail "example row without a size and nine figures: [$row]"
    [ "${#row}" -le 79 ] || fail "example row wider than 79 columns: [$row]"
done <<<"$rows"

cd "$work" || exit 1
# With the option `make run` adds, as the example was made with it.
timeout 120 "$program" Auto KB 16 msecs 1 --latency </dev/null 2>err | cat > out
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || fail "the short run: exit status $status ($(cat err))"
[ -s out ] || fail "the short run printed nothing"

printf '%s\n' "$example" | shapes > readme.shape
shapes < out > program.shape
cmp -s readme.shape program.shape ||
    fail "the README's example block is not laid out as the program prints (- README, + program):
$(diff -u readme.shape program.shape | sed '1,3d')"

finish "README example: the layout the program prints"
