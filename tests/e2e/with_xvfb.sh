#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb at depth 24 on a free display number.
# Usage: with_xvfb.sh COMMAND [ARGS...]   (DISPLAY is set for the command, and XVFB_PID to
# the X server's process, for a benchmark that measures what the server spends)
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
# -noreset: without it the server starts afresh whenever its last client leaves, and turns
# away whoever connects meanwhile, such as a game started just after another one ended.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp -noreset 4>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display < "$fifo" || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
export XVFB_PID=$xvfb
"$@"
