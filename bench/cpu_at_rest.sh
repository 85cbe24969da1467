#!/usr/bin/env bash
# What the game spends while nothing moves: builds the game, a floor program (the game's own
# start-up and 200 Hz clock, then rest(1) in a loop), the measuring program and, side by side
# with the game, a reference build of an earlier commit; then measures on one Xvfb, run after
# run, the processor time of the floor and of each game in four states at rest (idle; the left
# button held on a cell; held on "Instrukcja"; a solved board), each with the X server's
# share, and the solved board's pulse steps per second. Prints every run and a table of medians.
# Usage: bench/cpu_at_rest.sh [RUNS] [SECONDS]   (5 runs of 5 s per state by default)
#        REFERENCE=COMMIT bench/cpu_at_rest.sh   the reference build (default 3ee1d43, the game
#                                                before its frame loop learnt to rest); REFERENCE=
#                                                (empty) measures the game alone
#        GAME=/path/to/ukladanka bench/cpu_at_rest.sh   measures another build in place of this one
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
seconds=${2:-5}
build="$root/build-bench-release"
reference=${REFERENCE-3ee1d43}

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DUKLADANKA_BENCH=ON > /dev/null
cmake --build "$build" -j2 --target ukladanka floor_window cpu_at_rest > /dev/null

games=("${GAME:-$build/ukladanka}")
if [ -n "$reference" ]; then
  # The reference's own sources, built the same way, without its tests or generator.
  ref_src="$root/build-bench-reference/src-$reference"
  ref_build="$root/build-bench-reference/build-$reference"
  if [ ! -x "$ref_build/ukladanka" ]; then
    rm -rf "$ref_src" && mkdir -p "$ref_src"
    git -C "$root" archive "$reference" | tar -x -C "$ref_src"
    cmake -S "$ref_src" -B "$ref_build" -DCMAKE_BUILD_TYPE=Release -DUKLADANKA_TESTS=OFF -DUKLADANKA_TOOLS=OFF > /dev/null
    cmake --build "$ref_build" -j2 --target ukladanka > /dev/null
  fi
  games+=("$ref_build/ukladanka")
fi
echo "== $runs runs of $seconds s per state; game: ${games[0]}${reference:+; reference ($reference): ${games[1]}}"
echo "== load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
"$root/tests/e2e/with_xvfb.sh" "$build/bench/cpu_at_rest" "$build/bench/floor_window" "${games[@]}" "$runs" "$seconds"
echo "== load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
