#!/usr/bin/env bash
# What the game spends while nothing moves: builds the game, a floor program (the game's own
# start-up and 200 Hz clock, then rest(1) in a loop) and the measuring program, and measures
# on one Xvfb, run after run, the processor time of the floor and of the game in four states
# at rest (idle; the left button held on a cell; held on "Instrukcja"; a solved board), each
# with the X server's share. Prints every run and a table of medians with the goals.
# Usage: bench/cpu_at_rest.sh [RUNS] [SECONDS]   (5 runs of 5 s per state by default)
#        GAME=/path/to/ukladanka bench/cpu_at_rest.sh   measures another build of the game
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
seconds=${2:-5}
build="$root/build-bench-release"

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DUKLADANKA_BENCH=ON > /dev/null
cmake --build "$build" -j2 --target ukladanka floor_window cpu_at_rest > /dev/null

game=${GAME:-$build/ukladanka}
echo "== $runs runs of $seconds s per state; game: $game"
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$root/tests/e2e/with_xvfb.sh" "$build/bench/cpu_at_rest" "$build/bench/floor_window" "$game" "$runs" "$seconds"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
