#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once.
# As root it installs what is missing; otherwise it prints the apt-get line and fails.
set -euo pipefail

packages=(cmake make g++ clang clang-format googletest libgtest-dev libncurses-dev
          libbenchmark-dev
          g++-mingw-w64-i686 binutils-mingw-w64-i686
          wine wine32:i386 xvfb xdotool x11-apps imagemagick fonts-wine tmux python3
          nlohmann-json3-dev libcli11-dev libclang-rt-14-dev
          chromium fonts-dejavu-core
          groff-base mandoc dpkg-dev file lintian zip unzip time)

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
