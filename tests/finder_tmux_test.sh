#!/usr/bin/env bash
# fenk with the real fzf, driven in tmux as a user would drive it: fzf draws
# on the terminal, keys are typed into it, and what fenk printed is read back
# from a file.
. "$(dirname "$0")/lib.sh"
require tmux fzf

use_tmux

H=$T/home
mkdir -p "$H/.config/fenk"

# start NAME DIR [STDIN-COMMAND] -- ARG...: runs fenk with ARG in DIR in a new
# tmux session NAME, with the real fzf from the system's PATH, standard input
# the terminal or the output of STDIN-COMMAND, and standard error the
# terminal, where fzf draws. Its output goes to $T/NAME.out, its exit status
# to $T/NAME.rc once it has ended.
start() {
  local name=$1 dir=$2 feed=""
  shift 2
  [ "$1" = -- ] || { feed="$1 |"; shift; }
  shift
  {
    printf 'cd %q || exit\n' "$dir"
    printf '%s env -i HOME=%q PATH=/usr/bin:/bin TERM="$TERM"' "$feed" "$H"
    # fzf's default options, where a case sets fzf_opts.
    [ -z "${fzf_opts:-}" ] || printf ' FZF_DEFAULT_OPTS=%q' "$fzf_opts"
    printf ' %q' "$FENK"
    [ $# -eq 0 ] || printf ' %q' "$@"
    printf ' >%q\n' "$T/$name.out"
    printf 'echo $? >%q && mv %q %q\n' "$T/$name.tmp" "$T/$name.tmp" "$T/$name.rc"
  } >"$T/$name.sh"
  tm new-session -d -s "$name" -x 100 -y 20 "bash --norc --noprofile $T/$name.sh"
}

# finished NAME STATUS STDOUT: fenk ended in session NAME with this result.
finished() {
  wait_until "$1" test -e "$T/$1.rc" || return
  check_file "$1: exit status" "$2"$'\n' "$T/$1.rc"
  check_file "$1: output" "$3" "$T/$1.out"
}

printf 'alpha|/p/alpha\nbeta|/p/beta\ngamma|/p/gamma\n' >"$H/.config/fenk/list"

case_pick() {
# The list file, a query typed, Enter.
start pick "$T" --
if wait_until pick screen_shows pick '3/3'; then
  tm send-keys -t pick -l bet
  wait_until pick screen_shows pick '1/3' && tm send-keys -t pick Enter
fi
finished pick 0 /p/beta
}

case_cancel() {
# Cancelled with Escape: nothing printed, status 0.
start cancel "$T" --
wait_until cancel screen_shows cancel '3/3' && tm send-keys -t cancel Escape
finished cancel 0 ""
}

case_piped() {
# A list piped in: fzf still talks to the user on the terminal.
start piped "$T" "printf 'x|/p/x\ny|/p/y'" --
if wait_until piped screen_shows piped '2/2'; then
  tm send-keys -t piped -l y
  wait_until piped screen_shows piped '1/2' && tm send-keys -t piped Enter
fi
finished piped 0 /p/y
}

case_browse() {
# Browsing a directory: its subdirectories under their absolute paths.
mkdir -p "$T/tree/one" "$T/tree/two" "$T/tree/three"
start browse "$T" -- tree
if wait_until browse screen_shows browse '3/3'; then
  wait_until browse screen_shows browse "$T/tree/three"
  # Anchored at the end: a fuzzy "two" could match letters of the scratch
  # directory's random name in every path.
  tm send-keys -t browse -l 'two$'
  wait_until browse screen_shows browse '1/3' && tm send-keys -t browse Enter
fi
finished browse 0 "$T/tree/two"
}

case_inline() {
# FZF_DEFAULT_OPTS shapes fenk's finder as any other fzf: with --height 40%
# --reverse it is drawn inline, the query at the top, in 10 of the 20 lines
# (40% is 8; fzf's least height is 10): the query, the count and 8 of the 20
# entries, a scroll bar beside them.
for i in $(seq -w 1 20); do printf 'e%s|/p/e%s\n' "$i" "$i"; done >"$H/.config/fenk/list"
fzf_opts='--height 40% --reverse'
start inline "$T" --
fzf_opts=''
if wait_until inline screen_shows inline '20/20'; then
  wait_until inline screen_shows inline '^  e08'
  check_eq "inline: the finder's lines" $'>\n  20/20\n> e01\n  e02\n  e03\n  e04\n  e05\n  e06\n  e07\n  e08' \
    "$(tm capture-pane -p -t inline | sed 's/ *[─│]*$//; /^$/d')"
  tm send-keys -t inline -l e17
  wait_until inline screen_shows inline '1/20' && tm send-keys -t inline Enter
fi
finished inline 0 /p/e17
}

case_single() {
# A single entry is chosen at once, with no key pressed.
printf 'only|/p/only\n' >"$H/.config/fenk/list"
start single "$T" --
finished single 0 /p/only
}

case_trail() {
# A name that ends in a blank, typed and picked: fzf answers with the line as
# it stands, and that is the name.
mkdir -p "$T/trail"
printf 'trail |%s\nother|/p/other\n' "$T/trail" >"$H/.config/fenk/list"
start trail "$T" --
if wait_until trail screen_shows trail '2/2'; then
  tm send-keys -t trail -l trail
  wait_until trail screen_shows trail '1/2' && tm send-keys -t trail Enter
fi
finished trail 0 "$T/trail"
}

run_case_functions
finish
