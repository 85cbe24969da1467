#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the folder of its data files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$root/build" -j2 --target ukladanka
cd "$root/assets"
exec "$root/build/ukladanka"
