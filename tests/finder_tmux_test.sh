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
# to $T/NAME.rc once it has ended (by one write: once the file is not empty,
# it is whole).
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
    printf 'echo $? >%q\n' "$T/$name.rc"
  } >"$T/$name.sh"
  tm new-session -d -s "$name" -x 100 -y 20 "$BASH" --norc --noprofile "$T/$name.sh"
}

# finished NAME STATUS STDOUT: fenk ended in session NAME with this result.
finished() {
  wait_until "$1" test -s "$T/$1.rc" || return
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

case_fzf_opts() {
# The user's FZF_DEFAULT_OPTS in each of the three ways fenk offers entries:
# the list file, a list on standard input and a directory browsed. Options
# that would change which lines fzf offers or what its answer holds are
# turned off, and the pick is still the entry typed for; the others (the
# look, the search, the keys) stay the user's.
O=$T/opts
RED=$'\e[31mred\e[0m'
mkdir -p "$O/alpha" "$O/beta" "$O/gamma" "$O/delta" "$O/$RED"
for n in alpha beta gamma delta "$RED"; do printf '%s|/p/%s\n' "$n" "${n/"$RED"/red}"; done >"$T/opts.list"
cp "$T/opts.list" "$H/.config/fenk/list"
# typed NAME COUNT QUERY: fzf in session NAME offers all 5 entries, and
# COUNT of them once QUERY is typed.
typed() {
  wait_until "$1" screen_shows "$1" '(^| )5/5( |$)' || return
  tm send-keys -t "$1" -l "$3"
  wait_until "$1" screen_shows "$1" "(^| )$2/5( |\$)"
}
# FZF_DEFAULT_OPTS; the query; the entries it leaves; keys; the entry picked
# (either of two, where two are marked with --multi: Tab marks and moves
# down, BTab up, and the first entry is at the bottom unless the layout is
# reversed)
i=0
while IFS=';' read -r fzf_opts query count keys want; do
  for mode in list stdin browse; do
    name=opts$i-$mode
    case $mode in
      list) start "$name" "$T" -- ;;
      stdin) start "$name" "$T" "cat $(printf %q "$T/opts.list")" -- ;;
      browse) start "$name" "$T" -- "$O" ;;
    esac
    if typed "$name" "$count" "$query"; then
      if [[ $fzf_opts == *--layout=reverse* ]]; then
        # The prompt, with the query typed, is drawn on top.
        tmr capture-pane -p -t "$name" -E 0
        check_eq "$name: the top line" "> $query" "${REPLY:0:${#query}+2}"
      fi
      # shellcheck disable=SC2086
      tm send-keys -t "$name" $keys
    fi
    wait_until "$name" test -s "$T/$name.rc" || continue
    check_file "$name: exit status" $'0\n' "$T/$name.rc"
    slurp "$T/$name.out"
    got=$REPLY
    ok_want=''
    for w in $want; do
      if [ $mode = browse ]; then w=$O/${w/red/$RED}; else w=/p/$w; fi
      [ "$got" != "$w" ] || ok_want=1
    done
    if [ -n "$ok_want" ]; then ok; else
      fail "$name" "FZF_DEFAULT_OPTS=$fzf_opts: expected one of ($want), got $(printf %q "$got")"
    fi
  done
  i=$((i + 1))
done <<'ROWS'
--multi;mma$ | lta$;2;BTab BTab Enter;gamma delta
--print-query;beta$;1;Enter;beta
--expect=ctrl-v;beta$;1;C-v Enter;beta
--print0;beta$;1;Enter;beta
--read0;beta$;1;Enter;beta
--ansi;'red;1;Enter;red
--header-lines=1;beta$;1;Enter;beta
-m --header-lines 2 --print0 --ansi;'red;1;Tab Enter;red
--multi=3 --print-query --expect=ctrl-v,ctrl-t --read0 --layout=reverse;mma$ | lta$;2;Tab Tab C-t Enter;gamma delta
--height=40% --layout=reverse --tac --exact --cycle --color=bw --preview='echo {}' --bind=ctrl-x:accept;beta$;1;C-x;beta
ROWS
fzf_opts=''
}

# u8_names: the names that are not UTF-8, the queries that pick each, their
# directories under $U and a list file of them.
u8_names() {
# Names that are not UTF-8: fzf answers U+FFFD for each such byte, so fenk
# offers "\x" and the byte's two hex digits in its place, and each name is
# picked as itself, byte for byte, browsed and from a list. A name that
# spells such a form keeps its line, and the other gets a number.
U=$T/u8
names=($'\xe9' $'\xff\xfe' $'\xc3\x28' $'caf\xe9' $'caf\xe8' 'caf\xe9' plain)
queries=('/\xe9$' '\xff\xfe$' '\xc3($' 'caf\xe9 (2)$' 'caf\xe8$' 'caf\xe9$' 'plain$')
for n in "${names[@]}"; do
  mkdir -p "$U/$n"
  printf 'n/%s|/v/%s\n' "$n" "$n"
done >"$H/.config/fenk/list"
# pick7 NAME QUERY: fzf in session NAME offers the 7 names, QUERY leaves one,
# Enter picks it.
pick7() {
  wait_until "$1" screen_shows "$1" '(^| )7/7( |$)' || return
  tm send-keys -t "$1" -l "$2"
  wait_until "$1" screen_shows "$1" '(^| )1/7( |$)' && tm send-keys -t "$1" Enter
}
}

case_not_utf8() {
u8_names
for i in "${!names[@]}"; do
  start "u8-$i-browse" "$T" -- "$U"
  pick7 "u8-$i-browse" "${queries[i]}"
  finished "u8-$i-browse" 0 "$U/${names[i]}"
  start "u8-$i-list" "$T" --
  pick7 "u8-$i-list" "${queries[i]}"
  finished "u8-$i-list" 0 "/v/${names[i]}"
done
}

case_not_utf8_dir() {
u8_names
# The same names entered through dir, in bash and in zsh with the hook: the
# shell's working directory holds the very bytes of the name picked.
mkdir -p "$T/bin"
ln -s "$FENK" "$T/bin/fenk"
# at_prompt SESSION: the line that holds the cursor is the prompt alone.
at_prompt() { cursor_line_is "$1" 'ready$'; }
# run_line NAME TEXT: at the prompt of the shell in session $sh, on a
# cleared screen, types TEXT and Enter.
run_line() {
  wait_until "$1" at_prompt "$sh" || return
  type_keys -R "$sh" "$2" Enter
}
for sh in bash zsh; do
  case $sh in
    bash) args=(--norc --noprofile -i) ;;
    zsh) args=(-f -i) ;;
  esac
  exe=$(command -v "$sh") || missing "$sh"
  tm new-session -d -s "$sh" -x 100 -y 20 -c "$T" env -i HOME="$H" PATH="$T/bin:/usr/bin:/bin" \
    TERM=screen LANG=C.UTF-8 PS1='ready$ ' "$exe" "${args[@]}"
  screen=$sh
  run_line "$sh: the hook" 'eval "$(fenk hook sh)"'
  for i in "${!names[@]}"; do
    name="$sh: dir to name $i"
    run_line "$name" "dir $(printf %q "$U")" && pick7 "$sh" "${queries[i]}" &&
      run_line "$name" "pwd >$T/pwd.$sh.$i" && wait_until "$name" test -e "$T/pwd.$sh.$i" &&
      wait_until "$name" at_prompt "$sh" &&
      check_file "$name: working directory" "$U/${names[i]}"$'\n' "$T/pwd.$sh.$i"
  done
  screen=''
  tm kill-session -t "$sh"
done
}

run_case_functions
finish
