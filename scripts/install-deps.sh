#!/usr/bin/env bash
# Installs the Debian packages the project needs, once. `install-deps.sh run` installs what the
# two Linux programs need to build and run (`make run`, `make report`); with no argument, or
# `all`, it installs that and what the tests, the Win32 build and the benchmarks need
# (`make test`); `bench` adds what `make bench` alone compares with (likwid-bench).
# `install-deps.sh --list run|all|bench` prints the packages and installs nothing.
# As root it installs what is missing; otherwise it prints the apt-get line and fails.
set -euo pipefail

# The Linux programs: compiler and build, curses, and QuorvReport's two header-only libraries.
run_packages=(cmake make g++ libncurses-dev nlohmann-json3-dev libcli11-dev)
# Tests, the Win32 cross-build under Wine, the browser and package checks, the benchmarks
# (GNU time for their peak memory).
test_packages=(clang clang-format googletest libgtest-dev libbenchmark-dev
               g++-mingw-w64-i686 binutils-mingw-w64-i686
               wine wine32:i386 xvfb xdotool x11-apps imagemagick fonts-wine tmux python3
               libclang-rt-14-dev
               chromium fonts-dejavu-core
               groff-base mandoc dpkg-dev file lintian zip unzip time)
# The vector kernels' benchmark runs likwid-bench's kernels beside them.
bench_packages=(likwid)

list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  bench) packages=("${run_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--list] [run|all|bench]" >&2; exit 2 ;;
esac
if [ $list_only -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

needs_i386=0
for p in "${missing[@]}"; do
  case "$p" in *:i386) needs_i386=1 ;; esac
done

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2
  fi
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

# One install at a time: several builds of the project may start this script together.
exec 9>/var/lock/quorvrun-install-deps.lock
flock 9

echo "Installing: ${missing[*]}"
if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
