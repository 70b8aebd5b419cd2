#!/usr/bin/env bash
# Usage: hook_tmux.sh SHELL
# The real SHELL, interactive in tmux, after the README's setup line, with
# the real fzf: a query and Enter pick an entry and the shell is then in its
# directory (the short form d too, where the shell has it), with the message
# byte for byte; Escape leaves fzf and the shell answers again; a directory
# whose name holds terminal controls is entered, then left for another,
# without one of those bytes reaching the terminal (its message shows their
# signs, and the pane's title stays); such a directory that does not exist
# leaves the shell where it was, saying so; a list on standard input, in the
# form the shell takes, with fzf drawn inline: the pick is entered, and no
# answer of the terminal reaches the shell; dir cfg opens the list file in
# EDITOR.
sh=${1:?usage: hook_tmux.sh SHELL}
. "$(dirname "$0")/lib.sh"
require tmux fzf
require_shell "$sh"

use_tmux
shopt -s extglob

W=$T/w
# A name with an OSC that sets the title, a CSI with unusual parameters, a
# lone BEL and a CSI written as the UTF-8 C1 control U+009B, each between
# letters; how it is shown; the byte runs that must not reach the terminal.
H=$'h\e]0;PWNED\ai\e[7;77mj\ak\xc2\x9b33ml'
raw_runs=($'\e]0;PWNED\a' $'\e[7;77m' $'j\ak' $'\xc2\x9b33m')
mkdir -p "$T/bin" "$T/home/.config/fenk" "$W/alpha one" "$W/beta" "$W/gamma" \
  "$W/$H" "$W/delta" "$W/eps"
ln -s "$FENK" "$T/bin/fenk"
LIST=$T/home/.config/fenk/list
# The finder shows the names alone: each is picked by a query of plain
# letters. "gone" names a directory that does not exist.
printf '%s\n' "alpha|$W/alpha one" "beta|$W/beta" "gamma|$W/gamma" "hostile|$W/$H" \
  "gone|$W/no$H" >"$LIST"
NAMES=5
# Another list, for standard input, and an empty one: fenk then offers the
# subdirectories of the working directory, $W.
printf '%s\n' "delta|$W/delta" "eps|$W/eps" >"$T/other"
: >"$T/empty"
# The editor records its arguments, one per line, and succeeds.
cat >"$T/bin/edrec" <<SH
#!/bin/sh
for a; do printf '%s\n' "\$a"; done >$T/edargs.tmp && mv $T/edargs.tmp $T/edargs
SH
chmod 755 "$T/bin/edrec"

# The shell starts in a clean environment, in $W, with the prompt "ready$ "
# and nothing else on its line, and sets no window title of its own.
PROMPT='ready$'
base_env=(env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" TERM=screen
  LANG=C.UTF-8 EDITOR=edrec)

# The shell's row (tests/shells.sh) says how it starts with that prompt,
# and what each case below reads of it: its setup line, the message and the
# stack that dir writes, the forms of a list on standard input, the short
# forms (here d alone: the others differ only in the directory browsed).
. "$(dirname "$0")/shells.sh"
shell_row "$sh" || { echo "no row for shell $sh" >&2; exit 2; }
start=("${base_env[@]}" "${tty[@]}")
[ -z "$tty_rc" ] || { mkdir -p "$(dirname "$T/home/$tty_rc")" &&
  printf '%s\n' "${tty_prompt[@]}" >"$T/home/$tty_rc"; }
[ -z "$setup_pre" ] || { mkdir -p "$(dirname "$T/home/$setup_pre_file")" &&
  printf '%s\n' "$setup_pre" >"$T/home/$setup_pre_file"; }
if [ "$shorts" = none ]; then shorts=(); else shorts=(d); fi
if [ -n "$stack_sep" ]; then stack=("$stack_sep" "$stack_end"); else stack=(); fi
# A name with controls that the shell cannot enter.
# shellcheck disable=SC2053
if [ -n "$refuses" ] && [[ $W/$H == $refuses ]]; then refuses=1; else refuses=''; fi

# The shell runs in the tmux session "sh"; a wait that times out shows it.
screen=sh
# at_prompt: the line that holds the cursor is the prompt alone: the shell
# waits for a command.
at_prompt() { cursor_line_is sh "$PROMPT"; }
# type_line NAME TEXT: at the prompt, clears the screen (tmux's own, which
# the shell does not see, so that no earlier prompt is left on it), types
# TEXT and Enter.
type_line() {
  wait_until "$1" at_prompt || return
  type_keys -R sh "$2" Enter
}
# run_line NAME TEXT: types TEXT and waits for the prompt to come back.
run_line() { type_line "$@" && wait_until "$1" at_prompt; }
# in_dir NAME DIR: the shell answers, and its working directory is DIR (each
# time written to a file of its own).
pwds=0
in_dir() {
  local f=$T/pwd.$((pwds += 1)) line
  # shellcheck disable=SC2059
  printf -v line "$pwd_line" "$f"
  run_line "$1" "$line" && wait_until "$1" test -s "$f" &&
    check_file "$1: working directory" "$2"$'\n' "$f"
}
# pick NAME COMMAND QUERY COUNT: types COMMAND; fzf shows COUNT entries; the
# query narrows them to one and Enter picks it; the prompt comes back.
pick() {
  type_line "$1" "$2" && wait_until "$1" screen_shows sh "^ *[0-9]+/$4( |\$)" || return
  type_keys sh "$3"
  wait_until "$1" screen_shows sh "^ *1/$4( |\$)" && tm send-keys -t sh Enter &&
    wait_until "$1" at_prompt
}

# The directory stack as pushd leaves it, the working directory first, for
# the message of the shells that write it. cd replaces the first entry.
dirstack=("$W")
# message DIR: sets msg to what the shell writes as it goes to DIR by dir,
# with the line ends the terminal gets, and records the push.
message() {
  dirstack=("$1" "${dirstack[@]}")
  shown "$1"
  # shellcheck disable=SC2059
  printf -v msg "$switch" "$REPLY"
  if [ ${#stack[@]} -gt 0 ]; then
    local e sep='' end
    for e in "${dirstack[@]}"; do
      shown "$e"
      # shellcheck disable=SC2059
      msg+=$sep$REPLY && printf -v sep "${stack[0]}"
    done
    # shellcheck disable=SC2059
    printf -v end "${stack[1]}" && msg+=$end
  fi
  msg=${msg//$'\n'/$'\r\n'}
}
# back NAME: cd to $W.
back() { run_line "$1: back" "cd $W" && dirstack[0]=$W; }

# The pane's output, as the terminal got it, is recorded for each case.
# raw_on NAME: sets the pane's title to fenk-title and starts recording
# into $T/raw.N.NAME (N counts the recordings), the recorder's process id
# into $raw.pid.
raws=0 cat_exe=$(type -P cat)
raw_on() {
  raw=$T/raw.$((raws += 1)).${1// /_}
  tm select-pane -t sh -T fenk-title ';' \
    pipe-pane -t sh -o "echo \$\$ >'$raw.pid'; exec '$cat_exe' >'$raw'" &&
    wait_until "$1: recording" test -s "$raw.pid"
}
# raw_off NAME: stops the recording once all of it is in the file: tmux
# drops what it has not yet written when the pipe closes. Each recording
# ends when the shell is back at its prompt after fzf; the file holds all
# of it once, control sequences aside, it holds the prompt after fzf left
# the alternate screen (an odd drawing of the prompt only makes this wait
# its full time, and the checks then read what there is).
raw_off() {
  local pid
  text "$raw.pid" && pid=$REPLY
  poll 20 raw_caught_up
  tm pipe-pane -t sh && wait_until "$1: recording" eval "! kill -0 $pid 2>/dev/null"
}
# raw_read: sets REPLY to the recording, every byte of it but NULs.
raw_read() {
  local parts
  mapfile -t -d '' parts <"$raw" && printf -v REPLY '%s' "${parts[@]}"
}
# raw_caught_up: the recording holds the prompt's text after fzf's end: its
# control sequences and other control bytes aside.
raw_caught_up() {
  local LC_ALL=C r
  raw_read && r=$REPLY && [[ $r == *$'\e[?1049l'* ]] || return
  r=${r##*$'\e[?1049l'}
  r=${r//$'\e['*([0-?])*([ -\/])[@-~]/}
  r=${r//$'\e]'*([^$'\a\e'])@($'\a'|$'\e\\')/}
  r=${r//$'\e'[ -~]/}
  r=${r//[$'\x01'-$'\x1f']/}
  [[ $r == *"$PROMPT"* ]]
}
# raw_tail: the end of the recording, from where fzf left the alternate
# screen (else its last 1000 bytes), quoted for a message.
raw_tail() {
  local LC_ALL=C r
  raw_read && r=$REPLY
  if [[ $r == *$'\e[?1049l'* ]]; then r=${r##*$'\e[?1049l'}; else r=${r: -1000}; fi
  printf '%q' "$r"
}
# raw_after_fzf NAME TEXT: after fzf has left the alternate screen and reset
# what it set, the terminal gets exactly TEXT, then the prompt (its text, or
# the control sequences before it).
raw_after_fzf() {
  local LC_ALL=C got
  raw_read && got=${REPLY##*$'\e[?1049l'}
  while [[ $got =~ ^$'\e'\[[0-9\;?]*[a-zA-Z](.*)$ ]]; do got=${BASH_REMATCH[1]}; done
  if [[ $got == "$2"$'\e'* || $got == "$2$PROMPT"* ]]; then ok; else
    fail "$1" "after fzf, expected $(printf '%q' "$2") then the prompt, got $(printf '%q' "$got")"
  fi
}
# raw_clean NAME: no control of the hostile name reached the terminal, and
# the pane's title is still the one set at the start.
raw_clean() {
  local LC_ALL=C r got=() parts all
  # Each part between NULs is searched on its own, as grep would.
  mapfile -t -d '' parts <"$raw" && printf -v all '%s\n' "${parts[@]}"
  for r in "${raw_runs[@]}"; do
    [[ $all == *"$r"* ]] && got+=("$(printf '%q' "$r")")
  done
  if [ ${#got[@]} -eq 0 ]; then ok; else
    fail "$1" "the terminal got ${got[*]}; after fzf it got $(raw_tail)"
  fi
  tmr display -p -t sh '#{pane_title}'
  check_eq "$1: the pane's title" fenk-title "$REPLY"
}
# jump NAME COMMAND QUERY DIR: with COMMAND and QUERY the shell goes to DIR,
# writing its message (the rest of the checks are the caller's).
jump() {
  raw_on "$1"
  pick "$1" "$2" "$3" $NAMES
  local st=$?
  raw_off "$1"
  [ $st -eq 0 ] && message "$4" && in_dir "$1" "$4"
}

# lines_of TEXT...: sets REPLY to the lines of the TEXTs (each its own
# lines), without blanks at their ends nor empty lines, joined by line feeds.
lines_of() {
  local text lines line out=''
  for text; do
    mapfile -t lines <<<"$text"
    for line in "${lines[@]}"; do
      line=${line%%+( )}
      [ -z "$line" ] || out+=$line$'\n'
    done
  done
  REPLY=${out%$'\n'}
}
# after_line TEXT: sets said to the screen's lines after the last that ends
# with TEXT, without blanks at their ends nor empty lines; lines that the
# terminal wrapped are joined. Runs of blanks count as one in finding that
# line: a shell redraws its line where it believes its prompt to be, which
# tmux's reset (type_line) moved; fish then leaves a gap in it.
after_line() {
  local lines i
  tmr capture-pane -p -J -t sh
  mapfile -t lines <<<"$REPLY"
  lines=("${lines[@]%%+( )}")
  for ((i = ${#lines[@]} - 1; i >= 0; i--)); do
    [[ ${lines[i]//+( )/ } == *"${1//+( )/ }" ]] && break
  done
  lines_of "${lines[@]:i+1}"
  said=$REPLY
}
# has_line TEXT ERE: a line of TEXT matches ERE (in bytes).
has_line() {
  local LC_ALL=C lines line
  mapfile -t lines <<<"$1"
  for line in "${lines[@]}"; do
    [[ $line =~ $2 ]] && return 0
  done
  return 1
}
# poll SECONDS CMD...: CMD succeeds within SECONDS (no failure recorded).
poll() {
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    "${@:2}" && return 0
    nap
  done
  return 1
}
# start_shell: the shell, started anew in $W, has run the lines in pre,
# evaluated the hook and run the lines in restore; the directory stack is
# $W alone.
pre=() restore=()
start_shell() {
  tm kill-session -t sh 2>/dev/null
  tm new-session -d -s sh -x 120 -y 30 -c "$W" "${start[@]}"
  if [ -n "$first" ]; then
    wait_until "$sh: start" screen_shows sh . || return
    tm send-keys -t sh -l "$first" && tm send-keys -t sh Enter
  fi
  local l
  for l in "${pre[@]}" "$setup" "${restore[@]}"; do run_line "$sh: setup" "$l" || return; done
  dirstack=("$W")
}
# ready: each case starts at the prompt: a shell that a failed case left
# elsewhere is started anew.
ready() { poll 2 at_prompt || start_shell; }

case_pick() {
# A query and Enter pick an entry: the shell is in its directory, and wrote
# the message byte for byte. dir picks the one whose path has a blank, d
# another.
for cmd in dir "${shorts[@]}"; do
  ready
  if [ "$cmd" = dir ]; then query=alp want="$W/alpha one"; else query=bet want=$W/beta; fi
  jump "$sh: $cmd" "$cmd" "$query" "$want" &&
    raw_after_fzf "$sh: $cmd: the message" "$msg" &&
    back "$sh: $cmd"
done
}

case_escape() {
# Escape leaves fzf without a pick: the shell answers, where it was.
ready
type_line "$sh: dir, Escape" dir && wait_until "$sh: dir, Escape" screen_shows sh "/$NAMES( |\$)" &&
  tm send-keys -t sh Escape && in_dir "$sh: dir, Escape" "$W"
}

case_hostile_name() {
# Into the directory with the hostile name, then on to a plain one, whose
# stack print (where the shell writes one) holds the first again: the
# shell is in each in turn, the message shows the signs, no control
# reached the terminal, and the title stays. Where the shell cannot enter
# it, dir stays where it was, says so with the signs, and claims no change.
ready
if [ -n "$refuses" ]; then
  raw_on "$sh: hostile name, refused"
  pick "$sh: hostile name, refused" dir hos $NAMES
  raw_off "$sh: hostile name, refused"
  tmr capture-pane -p -J -t sh
  said=$REPLY
  shown "$H"
  if [[ $said == *"$REPLY"* && $said != *'Switching to '* ]]; then ok; else
    fail "$sh: hostile name, refused" "no refusal that shows the name's signs: $said"
  fi
  raw_clean "$sh: hostile name, refused"
  in_dir "$sh: hostile name, refused" "$W"
elif jump "$sh: hostile name" dir hos "$W/$H"; then
  raw_after_fzf "$sh: hostile name: the message" "$msg"
  raw_clean "$sh: hostile name"
  if jump "$sh: hostile name, then a plain one" dir bet "$W/beta"; then
    raw_after_fzf "$sh: hostile name, then a plain one: the message" "$msg"
    raw_clean "$sh: hostile name, then a plain one"
    back "$sh: hostile name"
  fi
fi
}

case_hostile_missing() {
# Such a name that does not exist: the shell stays where it was and says
# so: the screen has a line besides the command, the message and the
# prompt.
ready
raw_on "$sh: hostile name, missing"
if pick "$sh: hostile name, missing" dir gon $NAMES; then
  raw_off "$sh: hostile name, missing"
  tmr capture-pane -p -t sh
  mapfile -t lines <<<"$REPLY"
  said=''
  for l in "${lines[@]}"; do
    case $l in "$PROMPT dir" | dir | "$PROMPT" | '' | 'Switching to '*) ;; *) said+=$l$'\n' ;; esac
  done
  if [ -n "$said" ]; then ok; else
    fail "$sh: hostile name, missing" "nothing said: $(tm capture-pane -p -t sh)"
  fi
  raw_clean "$sh: hostile name, missing"
  in_dir "$sh: hostile name, missing" "$W"
else
  raw_off "$sh: hostile name, missing"
fi
}

# in_child FORM: the shell runs dir in a child in FORM; no_finder FORM: dir
# starts no finder in FORM.
in_child() {
  local c
  for c in "${child[@]}"; do [ "$c" = "$1" ] && return; done
  return 1
}
no_finder() {
  local c
  for c in ${nofinder[@]+"${nofinder[@]}"}; do [ "$c" = "$1" ] && return; done
  return 1
}

case_stdin() {
# A list on standard input in each form this shell takes, with fzf drawn
# inline (it then asks the terminal where the cursor is): the pick is
# entered, and the terminal's answer never reaches the shell: the screen
# holds the command, the message and the prompt, and the shell answers.
# Where the shell runs dir in a child, it stays where it was and no message
# claims a change.
# shellcheck disable=SC2059
restore=("$(printf "$export" FZF_DEFAULT_OPTS '--height 40% --reverse')")
ready
run_line "$sh: FZF_DEFAULT_OPTS" "${restore[0]}"
# A pipe of an empty list comes too (tcsh hands a piped list back to dir to
# run again, an empty one as well).
# The finder shows those as paths: the query picks the one in $W.
forms=() lists=() counts=() queries=()
for form in "${stdin[@]}"; do
  forms+=("$form") lists+=("$T/other") counts+=(2) queries+=(del)
  [[ $form != *'|'* ]] || forms+=("$form") lists+=("$T/empty") counts+=(6) queries+=("'w/delta")
done
for i in "${!forms[@]}"; do
  form=${forms[i]} list=${lists[i]} count=${counts[i]}
  ready
  # shellcheck disable=SC2059
  printf -v line "$form" "$list"
  if no_finder "$form"; then
    run_line "$sh: $line" "$line" || continue
    after_line "$line"
    if [ -n "$said" ] && ! has_line "$said" '^Switching to '; then ok; else
      fail "$sh: $line" "no word of why, or a change is claimed: $said"
    fi
    if has_line "$said" '[0-9];[0-9]+R|not found'; then
      fail "$sh: $line" "the terminal's answer reached the shell: $said"
    else ok; fi
    in_dir "$sh: $line" "$W"
    continue
  fi
  pick "$sh: $line" "$line" "${queries[i]}" "$count" || continue
  if in_child "$form"; then
    after_line "$line"
    if has_line "$said" '^Switching to '; then
      fail "$sh: $line" "a change is claimed: $said"
    else ok; fi
    # (The terminal's answer, "ESC [ ROW ; COLUMN R", as the shell reads
    # it: typed, or run as a command.)
    if has_line "$said" '[0-9];[0-9]+R|not found'; then
      fail "$sh: $line" "the terminal's answer reached the shell: $said"
    else ok; fi
    in_dir "$sh: $line" "$W"
    continue
  fi
  message "$W/delta"
  # shellcheck disable=SC2059
  [[ $form == *'|'* ]] && [ -n "$pwdnow" ] && printf -v now "$pwdnow" "$W/delta" && msg+=$now
  lines_of "${msg//$'\r'/}" "$PROMPT"
  want=$REPLY
  after_line "$line"
  if [ -n "$jobs" ]; then
    mapfile -t lines <<<"$said"
    said=''
    for l in "${lines[@]}"; do has_line "$l" "$jobs" || said+=$l$'\n'; done
    said=${said%$'\n'}
  fi
  check_eq "$sh: $line: the screen" "$want" "$said"
  in_dir "$sh: $line" "$W/delta" && back "$sh: $line"
done
restore=()
ready
# shellcheck disable=SC2059
run_line "$sh: FZF_DEFAULT_OPTS" "$(printf "$export" FZF_DEFAULT_OPTS '')"
}

case_cfg() {
# cfg: the editor gets the list file.
ready
rm -f "$T/edargs"
run_line "$sh: dir cfg" "dir cfg" &&
  wait_until "$sh: dir cfg" test -e "$T/edargs" &&
  check_file "$sh: dir cfg: the editor's arguments" "$LIST"$'\n' "$T/edargs" &&
  in_dir "$sh: dir cfg" "$W"
}

case_shell_cd_hook() {
# The shell's own hook on a change of directory, set before the setup
# line, writes after dir's message (and stack) as after cd: once, from
# where the shell was to where it went.
if [ -n "$dirhook" ]; then
  pre=("$dirhook")
  start_shell
  if pick "$sh: the shell's directory hook" dir bet $NAMES; then
    message "$W/beta"
    lines_of "${msg//$'\r'/}" "hooked: $W -> $W/beta" "$PROMPT"
    want=$REPLY
    after_line dir
    check_eq "$sh: the shell's directory hook: the screen" "$want" "$said"
    in_dir "$sh: the shell's directory hook" "$W/beta"
  fi
  pre=()
fi
}

start_shell || finish
run_case_functions
tm kill-session -t sh
finish
