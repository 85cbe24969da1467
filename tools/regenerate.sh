#!/usr/bin/env bash
# Regenerates what the project draws of itself and commits: the data files in assets/
# and their maps in docs/ (tools/make_assets), and with --screenshots also the pictures of the
# real window in docs/ (tools/screenshots.sh and tools/screenshots_solved.sh).
# Usage: tools/regenerate.sh [--screenshots] [BUILD_DIR]   (default BUILD_DIR: build)
# The data files and the maps come out byte for byte the same from the same sources: on a tree
# whose art has not changed, git status stays clean. The window pictures cannot: each shows a
# fresh deal (the game seeds its shuffle from the clock), so retake them when the look changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

screenshots=no
if [ "${1:-}" = "--screenshots" ]; then
  screenshots=yes
  shift
fi
build=$(realpath -m "${1:-$root/build}")

"$root/tools/setup.sh"
# The screenshots need the end-to-end player, so the tests too, in a build directory that
# tools/play.sh may have set up without them.
options=()
[ "$screenshots" = no ] || options=(-DUKLADANKA_TESTS=ON)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" > /dev/null
cmake --build "$build" -j2 --target make_assets ukladanka ukladanka_facts

make_assets="$build/tools/make_assets/make_assets"
"$make_assets" "$root/assets"
echo "regenerate: wrote the data files in assets/"
"$make_assets" --annotate "$root/assets" "$root/docs"
echo "regenerate: wrote the maps in docs/ (art_sheet_map.png, insert_strip_map.png, screen_mock.png)"

if [ "$screenshots" = yes ]; then
  "$root/tools/screenshots.sh" "$build/ukladanka" "$root/docs"
  "$root/tools/screenshots_solved.sh" "$build"
fi
