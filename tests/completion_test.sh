#!/usr/bin/env bash
# Tab completion in the real shells: fenk's completion scripts (completions/)
# and dir's, which the hook defines. bash: the completion function run on a
# table of command lines, and an interactive bash in tmux; zsh: an
# interactive zsh in tmux with its completion system; fish: its completion
# engine, `complete -C`. Each script's shell names must be the names that
# `fenk hook` accepts.
. "$(dirname "$0")/lib.sh"
require bash zsh fish tmux
C=$SRC/completions

# A working directory with two subdirectories and a link to one, a file
# beside each (a completion that offered files would offer these too), and
# a subdirectory whose name starts with a command word.
W=$T/w
mkdir -p "$W/alpha" "$W/beta gamma" "$W/hookdir" "$T/bin"
touch "$W/alpha.txt" "$W/beta.txt"
ln -s alpha "$W/delta"
ln -s "$FENK" "$T/bin/fenk"
export PATH="$T/bin:$PATH"

# The shell names that fenk accepts: of the words in src/hook.cpp's string
# literals (its table of shells) and in the message that refuses an unknown
# name, those that `fenk hook` prints a hook for. The names each completion
# script lists are added to the words tried, so that a name fenk refuses
# shows as a difference below.
words=$({
  grep -o '"[^"]*"' "$SRC/src/hook.cpp"
  (cd "$T" && "$FENK" hook no-such-shell 2>&1)
  cat "$C/fenk.bash" "$C/_fenk" "$C/fenk.fish"
} | grep -oE '[A-Za-z0-9_.-]+' | sort -u)
shells=$(cd "$T" && for w in $words; do
  "$FENK" hook "$w" >/dev/null 2>&1 && echo "$w"
done | sort)
for sh in sh fish pwsh; do
  case $'\n'$shells$'\n' in
    *$'\n'$sh$'\n'*) ok ;;
    *) fail "the accepted shell names" "$sh is not among: $shells" ;;
  esac
done

# --- bash: _fenk on command lines, as readline would call it. compopt only
# works inside a completion that readline runs, so it is recorded here.
bash_complete() {
  bash --norc --noprofile -c '
    . "$1"; shift
    compopt() { opts="$opts $*"; }
    complete -p fenk
    for line; do
      eval "COMP_WORDS=($line)"
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      opts=""
      _fenk fenk "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort
      echo "options:$opts"
    done' bash "$C/fenk.bash" "$@"
}
# Command lines as words for COMP_WORDS, the last one being completed, and
# the candidates with the options the function set. After "fenk", readline
# adds the directories itself (plusdirs): the interactive bash below shows
# them.
cases=(
  "fenk ''" "cfg
hook
options: -o plusdirs"
  "fenk h" "hook
options: -o plusdirs"
  "fenk c" "cfg
options: -o plusdirs"
  "fenk al" "
options: -o plusdirs"
  "fenk hook ''" "$shells
options:"
  "fenk hook f" "fish
options:"
  "fenk hook hook" "
options:"
  "fenk cfg ''" "
options:"
  "fenk alpha ''" "
options:"
  "fenk hook sh ''" "
options:"
)
lines=()
for ((i = 0; i < ${#cases[@]}; i += 2)); do lines+=("${cases[i]}"); done
(cd "$W" && bash_complete "${lines[@]}") >"$T/bash.out" 2>&1
check_eq "bash: complete -p fenk" "complete -F _fenk fenk" "$(head -n1 "$T/bash.out")"
want=""
for ((i = 1; i < ${#cases[@]}; i += 2)); do want+="${cases[i]}"$'\n'; done
check_eq "bash: candidates (${lines[*]})" "complete -F _fenk fenk"$'\n'"$want" "$(cat "$T/bash.out")"$'\n'

# --- fish: its completion engine on command lines, with fenk's completion
# loaded and the hook evaluated (dir). Directories come with a "/" and a
# description after a tab.
cases=(
  'fenk ' "alpha/	Directory
beta gamma/	Directory
cfg	print the list file's path
delta/	Directory
hook	print a shell hook
hookdir/	Directory"
  'fenk al' "alpha/	Directory"
  'fenk hook ' "$shells"
  'fenk hook f' "fish"
  'fenk cfg ' ""
  'fenk alpha ' ""
  'fenk hook sh ' ""
  'dir ' "alpha/	Directory
beta gamma/	Directory
delta/	Directory
hookdir/	Directory"
  'dir b' "beta gamma/	Directory"
)
lines=() want=""
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  lines+=("${cases[i]}")
  want+="${cases[i]}:"$'\n'"${cases[i + 1]}${cases[i + 1]:+$'\n'}"
done
# shellcheck disable=SC2016 # fish expands these
(cd "$W" && fish --no-config -i -c 'source $argv[1]; fenk hook fish | source
  for line in $argv[2..]; echo "$line:"; complete -C "$line" | sort; end' \
  "$C/fenk.fish" "${lines[@]}") >"$T/fish.out" 2>&1
check_eq "fish: candidates" "$want" "$(cat "$T/fish.out")"$'\n'

# --- dir's completion from the hook, under strict options and evaluated
# twice: in bash at once; in zsh not before compinit, which defines compdef
# (and without a word), then once the hook is evaluated again after it.
check_eq "bash: complete -p dir d" $'complete -d dir\ncomplete -d d' \
  "$(bash --norc --noprofile -c 'set -euo pipefail
    eval "$(fenk hook sh)"; eval "$(fenk hook sh)"; complete -p dir d' 2>&1)"
check_eq "zsh: compdef for dir" "none: _directories" \
  "$(zsh -f -c 'setopt err_exit no_unset pipe_fail
    eval "$(fenk hook sh)"; eval "$(fenk hook sh)"; (( ${+_comps} )) || print -rn -- "none: "
    autoload -Uz compinit && compinit -u -D
    eval "$(fenk hook sh)"; eval "$(fenk hook sh)"; print -r -- $_comps[dir]' 2>&1)"

# --- bash and zsh in tmux: keys typed at an interactive shell's prompt,
# its screen read back.
use_tmux

shopt -s extglob
# lines SESSION: sets lines to the session's screen, a line each, trailing
# blanks dropped; screen SESSION: prints them, trailing empty lines dropped.
lines() {
  local REPLY
  tmr capture-pane -p -t "$1"
  mapfile -t lines <<<"$REPLY"
  lines=("${lines[@]%%+( )}")
}
screen() {
  local text
  lines "$1"
  printf -v text '%s\n' "${lines[@]}"
  text=${text%%+($'\n')}
  printf '%s\n' "$text"
}

# prompt_line SESSION: sets REPLY to the last line of the screen that starts
# with the prompt, "$".
prompt_line() {
  local i
  lines "$1"
  REPLY=''
  for ((i = ${#lines[@]} - 1; i >= 0; i--)); do
    [[ ${lines[i]} != '$'* ]] || { REPLY=${lines[i]}; return; }
  done
}

# wait_screen SESSION LINE: polls, for at most 10 seconds, until the last
# prompt line reads LINE.
wait_screen() {
  local i
  for ((i = 0; i < 200; i++)); do
    prompt_line "$1"
    [ "$REPLY" = "$2" ] && return 0
    nap
  done
  return 1
}

# listed SESSION: sets REPLY to the words on the screen between the first
# prompt line and the next, if any (the candidates that a Tab listed), one a
# line, sorted as sort sorts them.
listed() {
  local line seen='' words=() w i j
  lines "$1"
  for line in "${lines[@]}"; do
    if [[ $line == '$'* ]]; then
      [ -z "$seen" ] || break
      seen=1
    elif [ -n "$seen" ]; then
      # shellcheck disable=SC2206 # split at blanks, as tr did
      local IFS=' ' && set -f && words+=($line) && set +f && unset IFS
    fi
  done
  for ((i = 1; i < ${#words[@]}; i++)); do
    w=${words[i]}
    for ((j = i - 1; j >= 0; j--)); do
      [[ ${words[j]} > $w ]] || break
      words[j + 1]=${words[j]}
    done
    words[j + 1]=$w
  done
  printf -v REPLY '%s\n' "${words[@]}"
  REPLY=${REPLY%$'\n'}
}

# typed SESSION TEXT: clears the screen and the line, waits for the prompt,
# types TEXT and a Tab.
typed() {
  tm send-keys -t "$1" C-e C-u C-l
  wait_screen "$1" '$' || return
  type_keys "$1" "$2" Tab
}

# complete_line NAME SESSION TEXT LINE: types TEXT and a Tab, then a "#"
# that marks the end of what the Tab did: the prompt line must then read
# LINE followed by "#", with no candidates listed under it.
complete_line() {
  if ! typed "$2" "$3"; then
    fail "$1" "no prompt: $(screen "$2")"
  elif ! tm send-keys -t "$2" -l '#' || ! wait_screen "$2" "\$ $4#"; then
    fail "$1" "expected the line \$ $4#, the screen shows: $(screen "$2")"
  else
    listed "$2"
    check_eq "$1: nothing listed" "" "$REPLY"
  fi
}

# complete_list NAME SESSION TEXT LIST: types TEXT and a Tab, which must
# list the candidates LIST (one a line, sorted) under the prompt.
complete_list() {
  local i
  if ! typed "$2" "$3"; then
    fail "$1" "no prompt: $(screen "$2")"
    return
  fi
  for ((i = 0; i < 200; i++)); do
    listed "$2"
    [ "$REPLY" = "$4" ] && { ok; return; }
    nap
  done
  check_eq "$1" "$4" "$REPLY"
}

# start SESSION CMD...: an interactive shell in a new tmux session, in $W.
start() {
  local name=$1
  shift
  tm new-session -d -s "$name" -x 120 -y 20 -c "$W" \
    "env -i HOME=$T PATH=$PATH TERM=screen $(printf '%q ' "$@")"
}

# Each shell loads fenk's completion (zsh through fpath, once compinit has
# run) and then evaluates the hook, as a user's start-up file would.
cat >"$T/bashrc" <<SH
. $C/fenk.bash
eval "\$(fenk hook sh)"
PS1='\$ '
SH
start bash bash --noprofile --rcfile "$T/bashrc" -i
mkdir -p "$T/zdot"
cat >"$T/zdot/.zshrc" <<SH
fpath=($C \$fpath)
autoload -Uz compinit && compinit -u -D
eval "\$(fenk hook sh)"
PS1='\$ '
SH
start zsh env ZDOTDIR="$T/zdot" zsh -d -i

for sh in bash zsh; do
  if ! wait_screen $sh '$'; then
    fail "$sh: interactive shell" "no prompt: $(screen $sh)"
    continue
  fi
  complete_line "$sh: fenk al" $sh 'fenk al' 'fenk alpha/'
  # bash closes the quote before the "/", zsh leaves it open.
  [ $sh = bash ] && q='"' || q=''
  complete_line "$sh: fenk \"be (quoted)" $sh 'fenk "be' "fenk \"beta gamma$q/"
  complete_line "$sh: fenk c" $sh 'fenk c' 'fenk cfg '
  complete_line "$sh: fenk hook f" $sh 'fenk hook f' 'fenk hook fish '
  complete_line "$sh: fenk cfg" $sh 'fenk cfg ' 'fenk cfg '
  # dir offers directories alone: alpha.txt does not make "al" ambiguous.
  complete_line "$sh: dir al" $sh 'dir al' 'dir alpha/'
  complete_line "$sh: dir de (a link)" $sh 'dir de' 'dir delta/'
  complete_line "$sh: dir b" $sh 'dir b' 'dir beta\ gamma/'
done
# The lists, which a first Tab shows in zsh, a second in bash.
complete_list "zsh: fenk hook" zsh 'fenk hook ' "$shells"
# After "fenk h", a first Tab inserts the common "hook", a second lists the
# command word (with its description) and the directory.
complete_list "zsh: fenk h" zsh 'fenk h'$'\t' "$(printf '%s\n' hook -- print a shell hook hookdir/ | sort)"
complete_list "bash: fenk hook" bash 'fenk hook '$'\t' "$shells"
# Beside a directory whose name holds a line feed, fenk offers each directory
# once, as dir does (readline shows the line feed as ^J), with its command
# words.
mkdir -p "$T/nl/alpha" "$T/nl/hx"$'\n'y "$T/nl/hookdir"
tm send-keys -t bash C-e C-u && tm send-keys -t bash -l "cd $T/nl" && tm send-keys -t bash Enter
complete_list "bash: dir, a name with a line feed" bash 'dir '$'\t' \
  "$(printf '%s\n' alpha/ hookdir/ 'hx^Jy/' | sort)"
complete_list "bash: fenk, a name with a line feed" bash 'fenk '$'\t' \
  "$(printf '%s\n' alpha/ cfg hook hookdir/ 'hx^Jy/' | sort)"
complete_list "bash: fenk h, a name with a line feed" bash 'fenk h'$'\t' \
  "$(printf '%s\n' hook hookdir/ 'hx^Jy/' | sort)"

finish
