#!/usr/bin/env bash
# Starts installed copies of the game on the X server in DISPLAY, each from a folder that
# holds no data file, so only the launcher's own change of folder lets the game find them.
# Usage: launch_installed.sh PREFIX STAGED_PREFIX SCRATCH_DIR WINDOW_CLASS
set -euo pipefail
prefix=$1 staged=$2 scratch=$3 window_class=$4
fail() { echo "launch_installed: $*" >&2; exit 1; }

# Xvfb starts afresh when its last client leaves and turns away whoever connects meanwhile,
# so a game started just after another one had gone could find no display. A client that
# stays for the whole run keeps the server up.
xprop -root -spy > /dev/null 2>&1 &
keeper=$!
trap 'kill "$keeper" 2>/dev/null || true' EXIT

# Waits for the game's window and for the first frame on it: the strip the game paints
# above the backdrop is (0, 88, 0). Prints the window id.
wait_first_frame() {
  local pid=$1 win="" i
  for i in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || return 1
    win=$(xdotool search --onlyvisible --name '^ukladanka$' 2>/dev/null | head -1 || true)
    if [ -n "$win" ] &&
       import -window "$win" -crop 1x1+5+5 -depth 8 txt:- 2>/dev/null | grep -qi '#005800'; then
      echo "$win"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Escape is read before each frame, not queued: it stays down until the game has gone, so
# an animation running at the moment of the press cannot make the game miss it.
end_with_escape() {
  local pid=$1 win=$2 i
  xdotool windowfocus --sync "$win"
  xdotool keydown Escape
  for i in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  xdotool keyup Escape
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the game did not end on Escape"
  fi
}

# The class half of the window's WM_CLASS, by which a desktop ties it to the desktop entry.
class_of() {
  xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'
}

# Case: name, folder to start from, command. Every case expects the first frame, the desktop
# entry's window class, and status 0.
run_case() {
  local name=$1 dir=$2; shift 2
  local pid win status=0
  ( cd "$dir" && exec "$@" ) 2> "$scratch/$name.err" &
  pid=$!
  win=$(wait_first_frame "$pid") || {
    kill "$pid" 2>/dev/null || true
    cat "$scratch/$name.err" >&2
    fail "$name: no first frame"
  }
  local class
  class=$(class_of "$win")
  [ "$class" = "$window_class" ] ||
    { kill "$pid"; fail "$name: the window's class is '$class', the desktop entry's StartupWMClass '$window_class'"; }
  end_with_escape "$pid" "$win"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || { cat "$scratch/$name.err" >&2; fail "$name: exit status $status, not 0"; }
  echo "launch_installed: $name: first frame, class $class, Escape, status 0"
}

mkdir -p "$scratch/empty" "$scratch/links"
ln -s "$staged/bin/ukladanka" "$scratch/links/ukladanka"

run_case "on-path" "$scratch/empty" env PATH="$prefix/bin:$PATH" ukladanka
run_case "staged-through-link" "$scratch/empty" "$scratch/links/ukladanka"

# The launcher hands the game's failure on: a missing data file is status 1 and a message.
rm "$staged/share/ukladanka/ost.png"
status=0
( cd "$scratch/empty" && timeout 60 "$staged/bin/ukladanka" ) 2> "$scratch/missing.err" || status=$?
[ "$status" -eq 1 ] || fail "missing data file: exit status $status, not 1"
grep -qx 'ukladanka: cannot load data file: ost.png: no such file or directory' "$scratch/missing.err" ||
  { cat "$scratch/missing.err" >&2; fail "missing data file: no message naming ost.png"; }
echo "launch_installed: missing-data-file: status 1 and a message naming ost.png"

# The launcher says why when it cannot find its own folder: started by a relative name from a
# folder whose path is longer than the system allows, readlink cannot resolve it.
long=$(printf 'd%.0s' $(seq 200))
deep="$scratch/deep"
mkdir "$deep"
status=0
(
  cd "$deep"
  for i in $(seq 22); do mkdir "$long" && cd "$long"; done
  ln -s "$staged/bin/ukladanka" ukladanka
  # Through env: bash itself turns a relative command into a full path, and fails on it.
  exec env ./ukladanka
) 2> "$scratch/deep.err" || status=$?
[ "$status" -ne 0 ] || fail "deep folder: exit status 0"
[ "$(wc -l < "$scratch/deep.err")" -eq 1 ] &&
  grep -q "^ukladanka: cannot find the launcher's own folder: .*File name too long" "$scratch/deep.err" ||
  { cat "$scratch/deep.err" >&2; fail "deep folder: not one line saying why"; }
echo "launch_installed: deep-folder: status $status and one line saying why"
