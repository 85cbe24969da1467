#!/usr/bin/env bash
# Starts installed copies of the game on the X server in DISPLAY, each from a folder that
# holds no data file, so only the launcher's own change of folder lets the game find them.
# The dialog tools the launcher may show a failure with are stand-ins that note how they were
# called; the real xmessage would wait for a click that never comes.
# Usage: launch_installed.sh PREFIX STAGED_PREFIX SCRATCH_DIR WINDOW_CLASS
set -euo pipefail
shopt -s extglob
prefix=$1 staged=$2 scratch=$3 window_class=$4
fail() { echo "launch_installed: $*" >&2; exit 1; }

# Xvfb starts afresh when its last client leaves and turns away whoever connects meanwhile,
# so a game started just after another one had gone could find no display. A client that
# stays for the whole run keeps the server up.
xprop -root -spy > /dev/null 2>&1 &
keeper=$!
trap 'kill "$keeper" 2>/dev/null || true' EXIT

# ---------------------------------------------------------------- dialog tools

# The stand-ins, the PATH that offers them, and the checks of what a dialog showed.
# shellcheck source=dialog_stand_ins.sh
source "$(dirname "$0")/dialog_stand_ins.sh"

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

# Waits up to 30 s for the process $1, a child of this script, to end.
await_end() {
  local i
  for i in $(seq 300); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# Case: name, folder to start from, command. Every case expects the first frame, the desktop
# entry's window class, status 0 and no dialog.
run_case() {
  local name=$1 dir=$2; shift 2
  local pid win status=0
  rm -rf "$DIALOG_RECORD"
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
  check_dialog "$name" - "$scratch/$name.err" ""
  echo "launch_installed: $name: first frame, class $class, Escape, status 0, no dialog"
}

mkdir -p "$scratch/empty" "$scratch/links"
ln -s "$staged/bin/ukladanka" "$scratch/links/ukladanka"

run_case "on-path" "$scratch/empty" env PATH="$prefix/bin:$PATH" ukladanka
run_case "staged-through-link" "$scratch/empty" "$scratch/links/ukladanka"

# ---------------------------------------------------------------- signals

# With standard error in a file the launcher stays between its parent and the game. The
# signals that end the game, sent to the launcher, still end it, and the launcher ends with
# the game's status; a game killed outright passes that on. No dialog for any of them.
# Columns: signal, sent to (launcher or game), the launcher's status.
signal_cases=(
  "INT  launcher 0"
  "TERM launcher 0"
  "HUP  launcher 0"
  "KILL game     137"
)
for row in "${signal_cases[@]}"; do
  read -r signal target expected <<< "$row"
  name="signal-$signal-to-$target"
  err="$scratch/$name.err"
  rm -rf "$DIALOG_RECORD"
  # A background job of a script starts with SIGINT ignored, and so would the launcher.
  ( cd "$scratch/empty" && exec env --default-signal=INT,TERM,HUP "$staged/bin/ukladanka" ) 2> "$err" &
  pid=$!
  wait_first_frame "$pid" > /dev/null || { kill "$pid" 2>/dev/null || true; cat "$err" >&2; fail "$name: no first frame"; }
  # The game is the launcher's child, or the launcher itself if it made way for the game.
  game_pid=""
  read -r game_pid _ < "/proc/$pid/task/$pid/children" || true
  game_pid=${game_pid:-$pid}
  if [ "$target" = launcher ]; then kill -s "$signal" "$pid"; else kill -s "$signal" "$game_pid"; fi
  await_end "$pid" || { kill -KILL "$game_pid" "$pid" 2>/dev/null || true; fail "$name: the launcher did not end"; }
  status=0
  wait "$pid" || status=$?
  ! kill -0 "$game_pid" 2>/dev/null || { kill -KILL "$game_pid"; fail "$name: the game outlived the launcher"; }
  [ "$status" -eq "$expected" ] || { cat "$err" >&2; fail "$name: exit status $status, not $expected"; }
  check_only_game_lines "$name" "$err"
  check_dialog "$name" - "$err" ""
  echo "launch_installed: $name: the game ended, status $status, no dialog"
done

# ---------------------------------------------------------------- failures at start-up

# Copies of the staged install, each broken in one way.
#   no-data-file  lacks ost.png;
#   no-program    lacks the game program, in a folder whose name a shell, Pango markup or Qt's
#                 rich text would read as something else (the launcher names that folder);
#   chatty        has a game program that writes fifty lines and then fails.
broken="$scratch/broken"
mkdir "$broken"
cp -a "$staged" "$broken/no-data-file"
rm "$broken/no-data-file/share/ukladanka/ost.png"
odd="$broken/it's a&b <i>x \"\$(touch pwned)\" \\n"
cp -a "$staged" "$odd"
odd=$(cd "$odd" && pwd -P)
rm "$odd/libexec/ukladanka/ukladanka"
ln -s "$odd" "$broken/no-program"
cp -a "$staged" "$broken/chatty"
cat > "$broken/chatty/libexec/ukladanka/ukladanka" <<'EOF'
#!/bin/sh
for i in $(seq 50); do echo "ukladanka: line $i" >&2; done
exit 1
EOF
to_game=$(sed -n 's/^game="\$bin_dir\/\(.*\)"$/\1/p' "$staged/bin/ukladanka")
[ -n "$to_game" ] || fail "no game=\"\$bin_dir/...\" line in the launcher"

# The last line each copy ends with; with no display, the intact install's.
declare -A last_line=(
  [no-data-file]="ukladanka: cannot load data file: ost.png: no such file or directory"
  [no-program]="ukladanka: no game program at $odd/bin/$to_game"
  [chatty]="ukladanka: line 50"
  [intact]="ukladanka: no X display: DISPLAY is not set"
)

# Every case ends with status 1 and the last line on standard error. When nobody is at a
# terminal to read it the line is shown in a dialog as well, by the first of zenity, kdialog
# and xmessage on PATH, unless there is no display to show it on.
# Columns: name, install, dialog tools on PATH, standard error (file or terminal), display
# (on or off), the tool expected to show the line ("-": no dialog).
failure_cases=(
  "data-file            no-data-file  zenity,kdialog,xmessage  file      on   zenity"
  "data-file-xmessage   no-data-file  xmessage                 file      on   xmessage"
  "data-file-no-tool    no-data-file  -                        file      on   -"
  "data-file-terminal   no-data-file  zenity,kdialog,xmessage  terminal  on   -"
  "no-display           intact        zenity,kdialog,xmessage  file      off  -"
  "no-program           no-program    zenity,kdialog,xmessage  file      on   zenity"
  "no-program-kdialog   no-program    kdialog,xmessage         file      on   kdialog"
  "no-program-xmessage  no-program    xmessage                 file      on   xmessage"
  "chatty-game          chatty        zenity,kdialog,xmessage  file      on   zenity"
)
for row in "${failure_cases[@]}"; do
  read -r name install tools stderr display dialog <<< "$row"
  line=${last_line[$install]}
  launcher="$broken/$install/bin/ukladanka"
  [ "$install" = intact ] && launcher="$staged/bin/ukladanka"
  command=(env)
  [ "$display" = on ] || command+=(-u DISPLAY -u WAYLAND_DISPLAY)
  command+=(PATH="$(path_with "$tools")" "$launcher")
  err="$scratch/$name.err"
  rm -rf "$DIALOG_RECORD"
  status=0
  if [ "$stderr" = file ]; then
    ( cd "$scratch/empty" && exec timeout 120 "${command[@]}" ) 2> "$err" || status=$?
    [ "$(tail -n 1 "$err")" = "$line" ] || { cat "$err" >&2; fail "$name: standard error does not end with '$line'"; }
    check_only_game_lines "$name" "$err"
  else
    # script gives the launcher a terminal, and copies what it shows (with \r\n line ends).
    SHELL=/bin/bash timeout 120 script -qec "cd $(printf %q "$scratch/empty") && exec $(printf '%q ' "${command[@]}")" \
      /dev/null < /dev/null > "$err.raw" 2>&1 || status=$?
    tr -d '\r' < "$err.raw" > "$err"
    grep -qxF -- "$line" "$err" || { cat "$err" >&2; fail "$name: the terminal does not show '$line'"; }
  fi
  [ "$status" -eq 1 ] || { cat "$err" >&2; fail "$name: exit status $status, not 1"; }
  check_dialog "$name" "$dialog" "$err" "$line"
  echo "launch_installed: $name: status 1, the line on standard error, dialog: $dialog"
done
[ ! -e "$scratch/empty/pwned" ] || fail "a shell ran a command from a folder's name"

# The dialog goes with the launcher: a quit signal sent to the launcher while its dialog is up
# ends the dialog too, and the launcher ends as that signal ends a program, with 128 and the
# signal's number; what the game wrote is on standard error all the same, and the dialog showed
# its end. The stand-ins stay up here, as a dialog does that nobody closes.
# Columns: name, install, the one dialog tool on PATH, signal, the launcher's status.
dialog_signal_cases=(
  "dialog-zenity-TERM   no-data-file  zenity    TERM  143"
  "dialog-kdialog-INT   no-program    kdialog   INT   130"
  "dialog-xmessage-HUP  chatty        xmessage  HUP   129"
)
for row in "${dialog_signal_cases[@]}"; do
  read -r name install tool signal expected <<< "$row"
  line=${last_line[$install]}
  err="$scratch/$name.err"
  rm -rf "$DIALOG_RECORD"
  # A background job of a script starts with SIGINT ignored, and so would the launcher.
  ( cd "$scratch/empty" &&
    exec env --default-signal=INT,TERM,HUP DIALOG_STAYS=1 PATH="$(path_with "$tool")" "$broken/$install/bin/ukladanka"
  ) 2> "$err" &
  pid=$!
  dialog=$(dialog_up "$pid") || { kill "$pid" 2>/dev/null || true; cat "$err" >&2; fail "$name: no dialog came up"; }
  kill -s "$signal" "$pid"
  await_end "$pid" || { kill -KILL "$pid" "$dialog"; fail "$name: the launcher did not end"; }
  status=0
  wait "$pid" || status=$?
  ! running "$dialog" || { kill "$dialog"; fail "$name: the dialog stayed on screen after the launcher had gone"; }
  [ "$status" -eq "$expected" ] || { cat "$err" >&2; fail "$name: exit status $status, not $expected"; }
  [ "$(tail -n 1 "$err")" = "$line" ] || { cat "$err" >&2; fail "$name: standard error does not end with '$line'"; }
  check_only_game_lines "$name" "$err"
  check_dialog "$name" "$tool" "$err" "$line"
  echo "launch_installed: $name: the dialog went with the launcher, status $status"
done

# The launcher says why when it cannot find its own folder: started by a relative name from a
# folder whose path is longer than the system allows, readlink cannot resolve it. Standard
# error is a file here, so the line is in a dialog too.
long=$(printf 'd%.0s' $(seq 200))
deep="$scratch/deep"
mkdir "$deep"
rm -rf "$DIALOG_RECORD"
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
check_dialog "deep-folder" zenity "$scratch/deep.err" "$(< "$scratch/deep.err")"
echo "launch_installed: deep-folder: status $status and one line saying why, in a dialog too"
