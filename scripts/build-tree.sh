#!/usr/bin/env bash
# Configures and builds one CMake tree quietly: one line saying what it builds, nothing more
# when that succeeds, the whole log when it fails (the log stays in the tree as build.log).
# Usage: build-tree.sh DIR TEXT [CONFIGURE-ARG...] -- [BUILD-ARG...]
set -u
dir=$1
text=$2
shift 2
configure=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  configure+=("$1")
  shift
done
[ $# -gt 0 ] && shift
mkdir -p "$dir"
log=$dir/build.log
echo "$text"
if ! { cmake -S . -B "$dir" "${configure[@]}" && cmake --build "$dir" "$@"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "Build of $dir failed; its log is above and in $log" >&2
  exit 1
fi
