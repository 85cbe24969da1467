#!/usr/bin/env bash
# The random-input case for a long while: seeded random sequences of taps, clicks, holds,
# bursts of clicks, minimise and restore under a window manager, each followed by a deliberate
# click that must slide a tile. tools/test.sh runs its short form (about 40 seconds, a new seed
# each time) under openbox and under mutter; this runs the same case for MINUTES minutes from a
# fixed SEED under one MANAGER, and prints how many sequences ran and every miss (with its
# sequence's moves and a screenshot).
# Usage: tests/e2e/random_input.sh [MINUTES] [SEED] [MANAGER]
#   (default 60 minutes, seed 20251, openbox; MANAGER is openbox or mutter)
# E2E_GAME=/path/to/ukladanka plays another build of the game. The screenshots of misses land
# in build/tests/e2e/random-input/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
minutes=${1:-60}
seed=${2:-20251}
manager=${3:-openbox}

tools/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUKLADANKA_TESTS=ON > /dev/null
cmake --build build -j2 --target e2e_tests

out=build/tests/e2e/random-input
mkdir -p "$out"
cd "$out"
echo "== random input under $manager for $minutes min from seed $seed"
E2E_SEED=$seed E2E_RANDOM_SECONDS=$((minutes * 60)) \
  "$root/tests/e2e/with_xvfb.sh" "$root/build/tests/e2e/e2e_tests" --gtest_filter="Each/RandomInput.*/$manager"
