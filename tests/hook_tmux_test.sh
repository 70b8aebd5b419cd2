#!/usr/bin/env bash
# An interactive bash in tmux that has evaluated the hook: typing dir opens
# the real fzf on the list file, a query and Enter pick an entry, and the
# shell is then in that directory. The alias d does the same.
. "$(dirname "$0")/lib.sh"
require tmux fzf bash
sock=$T/tmux
trap 'tmux -S "$sock" kill-server 2>/dev/null; chmod -R u+rwx "$T" 2>/dev/null; rm -rf "$T"' EXIT

mkdir -p "$T/bin" "$T/home/.config/fenk" "$T/w/alpha one" "$T/w/beta" "$T/w/gamma"
ln -s "$FENK" "$T/bin/fenk"
printf '%s\n' "alpha|$T/w/alpha one" "beta|$T/w/beta" "gamma|$T/w/gamma" \
  >"$T/home/.config/fenk/list"

# screen_has TEXT: waits, for at most ten seconds, until the screen shows TEXT.
screen_has() {
  local _
  for _ in $(seq 100); do
    tmux -S "$sock" capture-pane -p -t fenk | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "screen" "no $(printf '%q' "$1") on it:"$'\n'"$(tmux -S "$sock" capture-pane -p -t fenk)"
  return 1
}
type_line() { tmux -S "$sock" send-keys -t fenk -l "$1" && tmux -S "$sock" send-keys -t fenk Enter; }

tmux -S "$sock" -f /dev/null new-session -d -s fenk -x 120 -y 30 \
  env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" TERM=screen LANG=C.UTF-8 \
  PS1='ready$ ' bash --norc --noprofile -i
screen_has 'ready$' || finish
type_line 'eval "$(fenk hook sh)"; cd "$HOME"'

# pick COMMAND QUERY DIR: types COMMAND, waits for fzf, types QUERY and
# Enter; the shell must then be in DIR.
pick() {
  rm -f "$T/pwd"
  tmux -S "$sock" send-keys -t fenk C-l
  type_line "$1"
  screen_has '3/3' || return
  type_line "$2"
  # (capture-pane drops the blank at the end of the line.)
  screen_has "Switching to $3..." || return
  type_line "pwd >$T/pwd"
  local _
  for _ in $(seq 100); do [ -s "$T/pwd" ] && break; sleep 0.1; done
  check_file "$1, $2: working directory" "$3"$'\n' "$T/pwd"
}
pick dir beta "$T/w/beta"
pick d alp "$T/w/alpha one"

finish
