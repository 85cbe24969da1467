#!/usr/bin/env bash
# Makes the pictures of docs/ that show the end of a game and the instructions panel:
#   docs/solved.png        a solved level 1 board with its banner and the pulse frame, solved
#                          in the real window by the end-to-end player
#   docs/instructions.png  the instructions panel held open in the real window
# Usage: tools/screenshots_solved.sh [BUILD_DIR]   (default: build; it is built if needed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build_game() {
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$build" -j2 --target ukladanka ukladanka_facts e2e_tests
}

# The solved board comes from the end-to-end player, which reads the real window's board,
# solves it with real clicks and keeps a picture of the solved game.
shot_solved() {
  local work
  work=$(mktemp -d)
  (cd "$work" && "$root/tests/e2e/with_xvfb.sh" "$build/tests/e2e/e2e_tests" \
    --gtest_filter=Player.SolvesLevelOneThenUsesInstructionsAndNewGame > /dev/null)
  cp "$work/e2e-SolvesLevelOneThenUsesInstructionsAndNewGame-solved.png" "$root/docs/solved.png"
  rm -rf "$work"
  echo "wrote docs/solved.png"
}

# Runs inside with_xvfb.sh: starts the game, waits for the deal, holds the left button on
# the instructions entry, captures the open panel, lets go and ends the game with its quit entry.
instructions_on_display() {
  cd "$root/assets"
  "$build/ukladanka" 2>/dev/null &
  local game=$!
  sleep 8
  # shellcheck disable=SC2046
  xdotool mousemove $("$build/ukladanka_facts" button instructions)
  sleep 0.2
  xdotool mousedown 1
  sleep 1
  import -window root -crop 480x360+0+0 +repage "$root/docs/instructions.png"
  sleep 0.1
  xdotool mouseup 1
  sleep 1.5
  # The quit entry; a held key can be missed by the frame that should see it.
  # shellcheck disable=SC2046
  xdotool mousemove $("$build/ukladanka_facts" button quit)
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game" 2>/dev/null; then
    kill "$game"
    echo "the game did not end on its quit entry" >&2
  fi
  wait "$game" || true
  echo "wrote docs/instructions.png"
}

shot_instructions() {
  "$root/tests/e2e/with_xvfb.sh" "$0" --on-display "$build"
}

if [ "${1:-}" = "--on-display" ]; then
  build=$2
  instructions_on_display
  exit 0
fi
build=$(realpath -m "${1:-$root/build}")

"$root/tools/setup.sh"
build_game
shot_solved
shot_instructions
