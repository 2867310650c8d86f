#!/usr/bin/env bash
# Checks the include graph of the program's own folders against the arrows allowed between
# them, so that every arrow runs from a front end down to the core and from the core down to
# platform/. A quoted include names a file from the top of the tree ("engine/kernels.h"); one
# without a folder is a file beside the includer. Also keeps windows.h and curses where they
# belong. The arrows are the table of docs/design.md beside this script, the one copy of it.
# Every folder with program code (all but tests/) must have its line in the table.
# Usage: check-include-graph.sh [SOURCE-ROOT]   (prints the folder graph it found)
set -euo pipefail
# Each grep below reads its whole input: with pipefail, a grep -q that stops at its first match
# can fail the printf that feeds it (SIGPIPE), and a present folder would read as missing.

root=${1:-$(dirname "$0")/..}
design=$(dirname "$0")/../docs/design.md

# folder: the folders it may include (besides itself). Nothing else of ours is allowed.
# From each row "| `a/`, `b/` | `c/`, `d/` (remark) |": the folders in backticks of the first
# cell, each with those of the second; tests/ may use anything and has no line.
allowed=$(awk -F'|' '/^\| `[a-z0-9_\/]+\/`/ {
    n = 0
    rest = $2
    while (match(rest, /`[a-z0-9_\/]+\/`/)) {
        from[++n] = substr(rest, RSTART + 1, RLENGTH - 3)
        rest = substr(rest, RSTART + RLENGTH)
    }
    to = ""
    rest = $3
    while (match(rest, /`[a-z0-9_\/]+\/`/)) {
        to = to " " substr(rest, RSTART + 1, RLENGTH - 3)
        rest = substr(rest, RSTART + RLENGTH)
    }
    for (i = 1; i <= n; i++) if (from[i] != "tests") print from[i] ":" to
}' "$design")
if [ -z "$allowed" ]; then
  echo "no table of allowed arrows in $design"
  exit 1
fi

# System headers that only these folders or files may include: curses only in the terminal's
# curses layer and its terminal check, so that the rest of the screen draws through the layer.
confined='
windows.h: platform shell/win32 resources quorvreport/exports/output_file_win32.cpp
curses.h: shell/terminal/curses_layer.cpp shell/terminal/terminal_check.cpp
ncurses.h: shell/terminal/curses_layer.cpp shell/terminal/terminal_check.cpp
'

folders=$(printf '%s\n' "$allowed" | sed -n 's/^\([^:]*\):.*/\1/p')

cd "$root"
faults=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT

# The arrows of the table must themselves run one way: tsort finds any loop.
if ! printf '%s\n' "$allowed" | awk -F': *' 'NF == 2 { n = split($2, to, " "); print $1, $1;
    for (i = 1; i <= n; i++) print $1, to[i] }' | tsort >/dev/null 2>&1; then
  echo "the table of allowed arrows has a loop"
  faults=$((faults + 1))
fi

# Every folder of the program's code must have its line in the table (tests/ may use anything).
while IFS= read -r folder; do
  if ! printf '%s\n' $folders | grep -x -- "$folder" >/dev/null; then
    echo "$folder/ holds program code but has no line in the table of allowed arrows"
    faults=$((faults + 1))
  fi
done < <(find . \( -path ./build -o -path ./.git -o -path ./tests \) -prune -o -type f \
           \( -name '*.cpp' -o -name '*.h' -o -name '*.rc' \) -printf '%h\n' | sed 's|^\./||' |
         sort -u)

allowedOf() { printf '%s\n' "$allowed" | sed -n "s|^$1: *||p"; }
confinedTo() { printf '%s\n' "$confined" | sed -n "s|^$1: *||p"; }

for folder in $folders; do
  [ -d "$folder" ] || continue
  for file in "$folder"/*; do
    [ -f "$file" ] || continue
    case "$file" in *.h|*.cpp|*.rc) ;; *) continue ;; esac
    while IFS= read -r line; do
      number=${line%%:*}
      text=${line#*:}
      if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
        target=${BASH_REMATCH[1]}
        if [[ $target == */* ]]; then
          to=${target%/*}
        else
          to=$folder
        fi
        [ "$to" = "$folder" ] && continue
        echo "$folder -> $to" >>"$edges"
        if ! printf '%s\n' $folders | grep -x -- "$to" >/dev/null; then
          echo "$file:$number: includes \"$target\" from $to/, which is none of the program's folders"
          faults=$((faults + 1))
        elif ! allowedOf "$folder" | tr ' ' '\n' | grep -x -- "$to" >/dev/null; then
          echo "$file:$number: $folder/ may not include $to/ (\"$target\")"
          faults=$((faults + 1))
        fi
      elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
        header=${BASH_REMATCH[1]}
        where=$(confinedTo "$header")
        [ -n "$where" ] || continue
        if ! printf '%s\n' $where | grep -x -e "$folder" -e "$file" >/dev/null; then
          echo "$file:$number: <$header> belongs in $where only"
          faults=$((faults + 1))
        fi
      fi
    done < <(grep -n '#[[:space:]]*include' "$file" || true)
  done
done

echo "folder graph (includes per arrow):"
sort "$edges" | uniq -c | sed 's/^/  /'
if [ $faults -gt 0 ]; then
  echo "$faults include(s) against the allowed arrows"
  exit 1
fi
echo "include graph: every arrow allowed"
