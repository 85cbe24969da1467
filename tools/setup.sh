#!/usr/bin/env bash
# Installs the Debian packages that building, generating the data files, testing and
# benchmarking need. Does nothing (quickly) when they are all there.
# Usage: setup.sh [--fuzz]   (--fuzz: also what fuzz/run.sh needs)
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  liballegro4-dev libloadpng4-dev libpng-dev allegro4-doc
  libfreetype-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev valgrind
  xvfb xdotool x11-utils imagemagick libx11-dev libxtst-dev
  libasound2-dev alsa-utils libasound2-plugins
  desktop-file-utils appstream lintian dpkg-dev file
)
# The fuzzers: clang with its libFuzzer and sanitizer runtimes (valgrind is above).
fuzz_packages=(clang-14 libclang-rt-14-dev)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=("${fuzz_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
