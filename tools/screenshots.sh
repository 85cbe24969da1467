#!/usr/bin/env bash
# Screenshots of the real game for docs/, taken on an X server of their own.
# Usage: tools/screenshots.sh GAME_BINARY [OUT_DIR]
#   Builds nothing: GAME_BINARY is a built ukladanka with ukladanka_facts beside it.
#   OUT_DIR defaults to docs/.
# Each shot is one function that starts the game, plays it to the picture, saves it and ends
# the game; a new shot is a new function and a line in main.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 GAME_BINARY [OUT_DIR]" >&2
  exit 2
fi
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$(mkdir -p "${2:-$root/docs}" && cd "${2:-$root/docs}" && pwd)
# The buttons' centres as the game states them, asked of the build's ukladanka_facts.
facts=$(dirname "$binary")/ukladanka_facts
if [ ! -x "$facts" ]; then
  echo "screenshots: $facts is missing: build the target ukladanka_facts" >&2
  exit 2
fi

# Everything below needs a display: run again on an Xvfb of our own.
if [ -z "${SCREENSHOTS_ON_XVFB:-}" ]; then
  exec "$root/tests/e2e/with_xvfb.sh" env SCREENSHOTS_ON_XVFB=1 "$0" "$binary" "$out"
fi

QUIET_SPOT="300 5"    # inside the window over nothing that reacts: no highlight, keys reach the game
game=""

# The game as a player starts it: in the folder of its data files.
start_game() {
  (cd "$root/assets" && exec "$binary") &
  game=$!
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name . >/dev/null 2>&1 && return 0
    kill -0 "$game" 2>/dev/null || { echo "screenshots: the game ended at start-up" >&2; exit 1; }
    sleep 0.2
  done
  echo "screenshots: no game window appeared" >&2
  exit 1
}

# A press the game cannot miss: its frame loop samples the buttons, so hold them a moment.
press() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
}

rest_pointer() {
  # shellcheck disable=SC2086
  xdotool mousemove $QUIET_SPOT
}

capture() {
  import -window root -crop 480x360+0+0 +repage -strip "$1"
}

# Waits until the window has shown the same picture for a whole second: a sweep or a deal
# changes it at least every half second. Gives up after 40 s.
wait_until_still() {
  local previous="" now
  for _ in $(seq 40); do
    sleep 1
    now=$(import -window root -crop 480x360+0+0 +repage rgb:- | md5sum)
    [ "$now" = "$previous" ] && return 0
    previous=$now
  done
  echo "screenshots: the window never came to rest" >&2
  exit 1
}

# Escape is held until the game has gone: the loops look at it once a frame, and a quick
# tap can fall between two looks.
end_game() {
  rest_pointer
  sleep 0.2
  xdotool keydown Escape
  for _ in $(seq 50); do
    if ! kill -0 "$game" 2>/dev/null; then
      xdotool keyup Escape
      wait "$game" || true
      game=""
      return 0
    fi
    sleep 0.1
  done
  xdotool keyup Escape
  echo "screenshots: the game did not end on Escape" >&2
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  exit 1
}

trap '[ -n "$game" ] && kill "$game" 2>/dev/null; true' EXIT

# A freshly dealt board of one level, chosen with its button after the first game's deal.
shot_dealt_board() {
  local level=$1
  start_game
  rest_pointer
  wait_until_still
  # shellcheck disable=SC2046
  press $("$facts" button "level_$level")
  rest_pointer
  wait_until_still
  capture "$out/level$level.png"
  end_game
  echo "screenshots: $out/level$level.png"
}

main() {
  shot_dealt_board 1
  shot_dealt_board 2
  shot_dealt_board 3
}

main
