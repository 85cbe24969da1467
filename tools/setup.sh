#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing (quickly) when they are there.
# Usage: tools/setup.sh [play | fuzz]
#   play: only what building and starting the game needs (tools/play.sh)
#   with no argument: that, and what generating the data files, testing, packaging and
#   benchmarking need (tools/test.sh and the other scripts)
#   fuzz: all of that, and what the fuzzers need (fuzz/run.sh)
set -euo pipefail

# The game: the compiler, the library, what it links below the library (libpng, which reads
# its pictures, X11 for the lost server and its shared-memory extension for the check of the
# server's hold on the game's image, ALSA for its error handler), and the generator, which
# draws the window's icon with the DejaVu faces at build time and saves pictures with the
# library's PNG add-on (the tests load pictures with the add-on too, to compare the game's).
play_packages=(
  g++ make cmake pkg-config
  liballegro4-dev libloadpng4-dev libpng-dev
  libx11-dev libxext-dev libxpm-dev libasound2-dev
  libfreetype-dev fonts-dejavu-core
)
# The rest: the formatter (and git, whose list of files it reads), clang-tidy, which checks the
# game's code against .clang-tidy with the build's compile commands, the library's manual, the
# tests and their X server and sound sink, X-Resource, through which a test finds the game's
# connections to the server, the proxy that stalls a test's display and the window managers
# that minimise its window (openbox, and GNOME's mutter in X11 mode, which also composites,
# with the session bus it is run with), the screenshots, the benchmarks, and the checks of the
# installed files and the Debian package.
other_packages=(
  clang-format clang-tidy git
  allegro4-doc
  libgtest-dev libbenchmark-dev valgrind
  xvfb xdotool x11-utils imagemagick libxtst-dev libxres-dev
  xtrace openbox mutter dbus-daemon
  alsa-utils libasound2-plugins
  desktop-file-utils appstream lintian dpkg-dev file
)
# The fuzzers: clang with its libFuzzer and sanitizer runtimes (valgrind is above).
fuzz_packages=(clang-14 libclang-rt-14-dev)

case "${1:-}" in
  play) packages=("${play_packages[@]}") ;;
  "") packages=("${play_packages[@]}" "${other_packages[@]}") ;;
  fuzz) packages=("${play_packages[@]}" "${other_packages[@]}" "${fuzz_packages[@]}") ;;
  *) echo "usage: $0 [play | fuzz]" >&2; exit 2 ;;
esac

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
