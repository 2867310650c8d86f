#!/usr/bin/env bash
# Every manual page is clean for both formatters (mandoc's lint and groff's warnings), each
# belongs to a shipped program, and each shipped program's --help names the options its page
# lists.
# Usage: man_test.sh <man folder> <options_match.py> [program binary]...
man=$1 matcher=$2
shift 2
source "$(dirname "$0")/../support/test_preamble.sh"

pages=("$man"/*.1)
[ -e "${pages[0]}" ] || { echo "FAIL: no manual pages in $man" >&2; exit 1; }
for page in "${pages[@]}"; do
    mandoc -T lint -W warning "$page" || fail "mandoc finds faults in $page"
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
        grep -qE "^\.SH \"?$section\"?\$" "$page" || fail "$page has no $section section"
    done
done

# A page for every shipped program and a shipped program for every page.
shipped=$(for program in "$@"; do basename "$program"; done | sort)
paged=$(for page in "${pages[@]}"; do basename "$page" .1; done | sort)
[ "$shipped" = "$paged" ] ||
    fail "pages and shipped programs differ: $(diff <(echo "$paged") <(echo "$shipped") | grep '^[<>]' | tr '\n' ' ')"

for program in "$@"; do
    page="$man/$(basename "$program").1"
    [ -f "$page" ] || { fail "no manual page for $program"; continue; }
    python3 "$matcher" "$program" "$page" || fail "--help of $program and $page differ"
done

finish "manual pages: all checks passed"
