# Sourced by launch_installed.sh: stand-ins for the dialog tools the launcher may show a failure
# with (each notes how it was called and returns as if the dialog had been closed, or with
# DIALOG_STAYS set stays up until it is ended), a PATH that offers a chosen few of them, and the
# checks of what a dialog showed. Uses $scratch and fail from the script that sources it.

dialog_tools=(zenity kdialog xmessage)

# Every command on PATH but the dialog tools, so that each case alone decides which of them
# the launcher can find.
plain_path="$scratch/plain-path"
mkdir "$plain_path"
declare -A seen=()
commands=()
IFS=: read -ra path_dirs <<< "$PATH"
for d in "${path_dirs[@]}"; do
  [ -n "$d" ] || continue
  for f in "$d"/*; do
    name=${f##*/}
    [[ -f $f && -x $f && -z ${seen[$name]:-} ]] || continue
    seen[$name]=1
    [[ " ${dialog_tools[*]} " == *" $name "* ]] || commands+=("$f")
  done
done
ln -s -t "$plain_path" -- "${commands[@]}"

export DIALOG_RECORD="$scratch/dialog"
standins="$scratch/standins"
for tool in "${dialog_tools[@]}"; do
  mkdir -p "$standins/$tool"
  cat > "$standins/$tool/$tool" <<'EOF'
#!/bin/bash
# Stands in for a dialog tool: notes which one was called, its arguments, and what it was
# given to read with -file (xmessage's), and returns as if the dialog had been closed. With
# DIALOG_STAYS set it also notes its process id and stays up, as a dialog nobody closes,
# until it is ended: the same process, so that whoever ends it ends that id.
mkdir -p "$DIALOG_RECORD"
echo "${0##*/}" >> "$DIALOG_RECORD/calls"
printf '%s\0' "$@" > "$DIALOG_RECORD/args"
prev=
for a in "$@"; do
  if [ "$prev" = -file ]; then
    if [ "$a" = - ]; then cat > "$DIALOG_RECORD/file"; else cat -- "$a" > "$DIALOG_RECORD/file"; fi
  fi
  prev=$a
done
if [ -n "${DIALOG_STAYS:-}" ]; then
  echo $$ > "$DIALOG_RECORD/pid.new" && mv "$DIALOG_RECORD/pid.new" "$DIALOG_RECORD/pid"
  exec sleep 600
fi
EOF
  chmod +x "$standins/$tool/$tool"
done

# PATH with the stand-ins of a comma-separated list of dialog tools ("-": none).
path_with() {
  local tools=$1 dirs="" t
  [ "$tools" = - ] && tools=""
  IFS=, read -ra tools <<< "$tools"
  for t in "${tools[@]}"; do dirs+="$standins/$t:"; done
  echo "$dirs$plain_path"
}
export PATH
PATH=$(path_with zenity,kdialog,xmessage)

# Waits until a stand-in that stays up is up, while the process $1 (which starts it) lasts.
# Prints the stand-in's process id.
dialog_up() {
  local pid=$1 i
  for i in $(seq 300); do
    if [ -s "$DIALOG_RECORD/pid" ]; then cat "$DIALOG_RECORD/pid"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Whether the process $1 runs still: a zombie has ended, whoever is yet to reap it.
running() {
  [ -e "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

# Reads the entities as Pango markup and Qt's rich text do; a bare & is an error in Pango markup.
decode_entities() {
  local t=$1
  [[ ${t//&@(lt|gt|amp|quot|apos);/} != *"&"* ]] || return 1
  t=${t//"&lt;"/"<"}; t=${t//"&gt;"/">"}; t=${t//"&quot;"/'"'}; t=${t//"&apos;"/"'"}; t=${t//"&amp;"/"&"}
  printf '%s' "$t"
}

# The text the dialog showed, read from the stand-in's notes the way each tool reads what it
# is given. Fails when the tool would show something else than the text meant.
shown_text() {
  local tool args text="" i a skip=""
  tool=$(< "$DIALOG_RECORD/calls")
  mapfile -d '' args < "$DIALOG_RECORD/args"
  case $tool in
    zenity)
      [[ " ${args[*]} " == *" --error "* ]] || return 1
      for i in "${!args[@]}"; do
        case ${args[i]} in
          --text=*) text=${args[i]#--text=} ;;
          --text) text=${args[i+1]} ;;
        esac
      done
      if [[ " ${args[*]} " != *" --no-markup "* ]]; then
        # Pango markup, in which zenity reads backslash escapes too.
        [[ $text != *[\<\\]* ]] || return 1
        text=$(decode_entities "$text") || return 1
      fi ;;
    kdialog)
      for i in "${!args[@]}"; do
        [ "${args[i]}" != --error ] || text=${args[i+1]}
      done
      if [[ $text == "<qt>"*"</qt>" ]]; then
        # Qt's rich text: a line break is a space, <br> breaks the line.
        text=${text#<qt>}; text=${text%</qt>}
        text=${text//$'\n'/ }; text=${text//"<br> "/$'\n'}; text=${text//"<br>"/$'\n'}
        [[ $text != *"<"* ]] || return 1
        text=$(decode_entities "$text") || return 1
      else
        # Plain text that holds something like a tag is taken for rich text.
        [[ ! $text =~ "<"[A-Za-z/!] ]] || return 1
      fi ;;
    xmessage)
      if [ -f "$DIALOG_RECORD/file" ]; then
        text=$(< "$DIALOG_RECORD/file")
      else
        # The message is the words left after the options, joined by spaces.
        local words=()
        for a in "${args[@]}"; do
          if [ -n "$skip" ]; then skip=""; continue; fi
          case $a in
            -title|-buttons|-default|-timeout|-geometry|-fn|-font|-bg|-fg|-name|-xrm|-display) skip=1 ;;
            -*) ;;
            *) words+=("$a") ;;
          esac
        done
        text="${words[*]}"
      fi ;;
    *) return 1 ;;
  esac
  printf '%s' "$text"
}

# The dialog of a case: "-" expects none; a tool's name expects one dialog, by that tool,
# showing the end of what reached standard error (in $err), ending with the line $line.
check_dialog() {
  local name=$1 expected=$2 err=$3 line=$4 calls shown
  if [ "$expected" = - ]; then
    [ ! -e "$DIALOG_RECORD/calls" ] || fail "$name: a dialog by $(tr '\n' ' ' < "$DIALOG_RECORD/calls")where none belongs"
    return 0
  fi
  [ -e "$DIALOG_RECORD/calls" ] || fail "$name: no dialog"
  calls=$(< "$DIALOG_RECORD/calls")
  [ "$calls" = "$expected" ] || fail "$name: dialogs by '$calls', not one by $expected"
  shown=$(shown_text) || fail "$name: $expected would not show the text as it is: $(tr '\0' ' ' < "$DIALOG_RECORD/args")"
  [ -n "$shown" ] && [ "$(tail -n 1 <<< "$shown")" = "$line" ] ||
    fail "$name: the dialog shows '$shown', not ending with '$line'"
  local all
  all=$(< "$err")
  [[ $all == "$shown" || $all == *$'\n'"$shown" ]] || fail "$name: the dialog shows '$shown', not the end of standard error"
  [ "$(wc -l <<< "$shown")" -le 10 ] || fail "$name: the dialog shows $(wc -l <<< "$shown") lines"
}

# Everything the launcher passes on to standard error is a line of the game's or its own.
check_only_game_lines() {
  local name=$1 err=$2
  ! grep -qv '^ukladanka: ' "$err" || { cat "$err" >&2; fail "$name: standard error holds lines not of the game"; }
}
