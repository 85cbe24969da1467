#!/usr/bin/env bash
# Installs what is missing, checks the layout of the code, builds everything, checks the game's
# code with clang-tidy and runs every test: the headless tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end tests of the real game in a
# real window under Xvfb, and the game's threads under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

section_start=0
begin() { section_start=$(date +%s); echo "== $1"; }
end() { echo "== $1 took $(( $(date +%s) - section_start )) s"; }

begin "set-up"
tools/setup.sh
end "set-up"

begin "layout"
# Every C++ file of the tree as its .clang-format lays it out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
end "layout"

begin "build"
# The tests on, also in a build directory that tools/play.sh set up without them; the
# benchmarks too, so that a change that breaks one fails here, not in the next measurement.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_TESTS=ON -DUKLADANKA_BENCH=ON > /dev/null
cmake --build build -j2
end "build"

begin "tidy"
# The game's sources under src/, and the headers they include from there, with the checks of
# .clang-tidy and the build's compile commands; two files at a time, and any report fails.
# clang's count of the warnings it kept to itself, in the libraries' headers, is no report.
git ls-files 'src/*.cpp' | xargs -n1 -P2 clang-tidy -p build --quiet 2>&1 | { grep -v '^[0-9]* warnings\? generated\.$' || true; }
end "tidy"

begin "tests"
# Four at a time on two cores: the end-to-end cases spend most of their time waiting on a
# window; two at a time left the cores idle a third of the stage, and so did three.
ctest --test-dir build --output-on-failure -j4
end "tests"

begin "sanitizer build"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DUKLADANKA_SANITIZE=ON > /dev/null
cmake --build build-asan -j2
end "sanitizer build"

begin "headless tests under ASan and UBSan"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j2 -L headless
end "headless tests under ASan and UBSan"

begin "ThreadSanitizer build"
# The game alone (no generator, so no window icon), and the scripted game.
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_TSAN=ON -DUKLADANKA_TOOLS=OFF > /dev/null
cmake --build build-tsan -j2 --target ukladanka scripted_game
end "ThreadSanitizer build"

begin "the game's threads under ThreadSanitizer"
# The end-to-end cases that meet the game's threads and contexts (the library's timer and
# input threads, the signal handlers, the window watch in the library's input thread), run
# against the ThreadSanitizer build; a report ends the game with status 66, which fails them.
# ThreadSanitizer runs a signal's handler only once the thread it interrupted gets back to
# the sanitizer, which a main thread stuck behind a stalled display never does: those cases
# run in the plain build only. The window-manager cases run under openbox only here: under
# mutter the game's threads meet the same events.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
build-tsan/tests/scripted_game/scripted_game
thread_cases='e2e\.(Each/(Signals|DestroyedWindow|DestroyedWhileQuitting|LostXServer|MinimisedWhileHeld|RestoredWithThePointerElsewhere|CloseWhileHeld)\.|ConnectionsCut\.|BatchedLink\.)'
E2E_GAME="$root/build-tsan/ukladanka" ctest --test-dir build --output-on-failure -j3 -R "$thread_cases" -E 'display_stalled|mutter'
end "the game's threads under ThreadSanitizer"
