#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the headless tests, the
# same tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the end-to-end tests
# of the real game in a real window under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

section_start=0
begin() { section_start=$(date +%s); echo "== $1"; }
end() { echo "== $1 took $(( $(date +%s) - section_start )) s"; }

begin "set-up"
tools/setup.sh
end "set-up"

begin "build"
# The tests on, also in a build directory that tools/play.sh set up without them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_TESTS=ON > /dev/null
cmake --build build -j2
end "build"

begin "tests"
ctest --test-dir build --output-on-failure -j2
end "tests"

begin "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DUKLADANKA_SANITIZE=ON > /dev/null
cmake --build build-asan -j2
end "sanitizer build"

begin "headless tests under ASan and UBSan"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j2 -L headless
end "headless tests under ASan and UBSan"
