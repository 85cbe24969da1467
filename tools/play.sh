#!/usr/bin/env bash
# Installs what playing needs and is missing, builds the game and starts it in the folder of
# its data files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" play
# A new build directory leaves the tests out, whose packages playing does not install; one
# that tools/test.sh has set up keeps them.
options=()
[ -f "$root/build/CMakeCache.txt" ] || options=(-DUKLADANKA_TESTS=OFF)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" > /dev/null
cmake --build "$root/build" -j2 --target ukladanka
cd "$root/assets"
exec "$root/build/ukladanka"
