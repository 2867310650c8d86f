#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says, changing
# nothing. Usage: check-format.sh [CLANG-FORMAT [SOURCE-ROOT]]
# To put a file right: clang-format -i FILE
set -euo pipefail

format=${1:-clang-format}
root=${2:-$(dirname "$0")/..}
cd "$root"

mapfile -t files < <(find . \( -path ./build -o -path ./.git \) -prune -o \
                       -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files under $root"
  exit 1
fi
if ! "$format" --dry-run -Werror --style=file "${files[@]}"; then
  echo "some files are not formatted as .clang-format says (clang-format -i FILE puts them right)"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format says"
