#!/usr/bin/env bash
# Runs the scripted game (one whole headless game, the same every time) under callgrind and
# prints its instruction count, so that what a change costs can be compared in instructions.
# Usage: bench/callgrind.sh   (then callgrind_annotate on the file it names, for the detail)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# The project's default build type: optimised, with the line numbers callgrind_annotate shows.
build="$root/build-callgrind"

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j2 --target scripted_game > /dev/null

out="$build/callgrind.out"
valgrind --tool=callgrind --callgrind-out-file="$out" \
  "$build/tests/scripted_game/scripted_game" > /dev/null 2> "$build/callgrind.log"
ir=$(awk '/^(summary|totals):/ { print $2; exit }' "$out")
echo "scripted game: $ir instructions (Ir)"
echo "detail: callgrind_annotate $out"
