# shellcheck shell=sh disable=SC2016 # code held as text expands when it runs
# fenk's hook for POSIX shells such as bash and zsh. It aims to:
#   1. remove existing aliases named "dir", if any exist;
#   2. detect pushd and prefer it over cd;
#   3. provide the dir function;
#   4. export that function for bash users.
# The exit status is kept in "stat", never in "status": zsh reserves "status"
# as a read-only special variable. A jump runs builtins of the shell and
# fenk, nothing else: only a name that holds a control byte pays for awk,
# which shows it.
#
# Why the code is shaped as it is: a jump forks the shell once, for $(...),
# and after a fork every page of the shell's heap that it writes faults
# once, to be copied; on a virtual machine those faults are most of what a
# jump costs the shell. bash copies a function's whole parse tree on each
# call, and every parse tree it has built and freed (a function defined
# twice, one that is unset) leaves small holes in its heap that spread
# later allocations over more pages. So dir is one function, put together
# below for the shell at hand and defined once, that holds the common path
# alone: a plain name, plain stack, status 0, the shell itself. The rare
# paths are text in variables (which are one string each, no tree), run
# with eval when they are needed; the helpers that they share are defined
# from text on the first need.

unalias dir >/dev/null 2>&1 || true

_FENK_CD='cd'
if type pushd >/dev/null 2>&1; then _FENK_CD=pushd; fi
_fenk_nl='
'

# A name is shown with each control byte as a sign: a C0 control or DEL as
# its Control Pictures sign (U+2400 plus the byte, U+2421), a C1 control in
# UTF-8 (C2 80 to C2 9F) as U+2426; every other byte as it is. Below, the
# bytes of those controls, for patterns: $'...' makes them without a
# process; dash and posh have no $'...' and make them once with echo (posh
# has no printf). yash holds characters, not bytes, and needs none. ESC
# comes before CAN, which ends an escape sequence, so that a set that lists
# the variables raw (dash's) leaves the terminal as it was.
# shellcheck disable=SC3003 # a shell without $'...' is caught below
_fenk_c0=$'\1\2\3\4\5\6\7\10\11\12\13\14\15\16\17\20\21\22\23\24\25\26\27\31\32\33\30\34\35\36\37\177'
# shellcheck disable=SC3003
_fenk_c1=$'\302 \200\201\202\203\204\205\206\207\210\211\212\213\214\215\216\217\220\221\222\223\224\225\226\227\230\231\232\233\234\235\236\237'
case ${YASH_VERSION-}$_fenk_c0 in
  \$*)
    # shellcheck disable=SC2028,SC2116 # their echo reads \0NNN
    _fenk_c0=$(echo '\01\02\03\04\05\06\07\010\011\012\013\014\015\016\017\020\021\022\023\024\025\026\027\031\032\033\030\034\035\036\037\0177 \0302 \0200\0201\0202\0203\0204\0205\0206\0207\0210\0211\0212\0213\0214\0215\0216\0217\0220\0221\0222\0223\0224\0225\0226\0227\0230\0231\0232\0233\0234\0235\0236\0237')
    _fenk_c1=${_fenk_c0#* }
    _fenk_c0=${_fenk_c0%% *} ;;
esac
# C2 and the bytes that may follow it in a C1 control.
_fenk_c2=${_fenk_c1%% *}
_fenk_c1=${_fenk_c1#* }

# The pieces of dir that differ by shell, as text:
#   _fenk_first  runs before fenk; dir ends with status 0 if it fails
#   _fenk_here   a test that this is the shell itself, not a forked
#                subshell, which keeps the shell's $$: the process is not $$
#                (its /proc/self is not /proc/$$); without /proc, no test
#   _fenk_odd_p  a case pattern of the names that hold a control byte
#   _fenk_odd_t  dir's test that $1 (the path) holds no control byte (in
#                bash, where pushd writes the stack, nor does the stack)
#   _fenk_print  a command that writes its one argument and a line feed,
#                byte for byte
#   _fenk_stack  writes the directory stack after a pushd, as pushd does
#                where it writes one (bash always, zsh when interactive
#                unless pushd_silent is set): with its own builtin where no
#                name holds a control, else with _fenk_dirs
#   _fenk_dirs_f the definition of _fenk_dirs, where _fenk_stack needs one
#   _fenk_to     the change of directory to $1, with nothing of the
#                shell's own on standard output but what its directory
#                hooks write (zsh's chpwd, yash's YASH_AFTER_CD), which
#                stays the user's, as after cd
#   _fenk_after  runs the shell's directory hooks where _fenk_to cannot
#                let the shell run them itself: after the stack print, as
#                the shell does
#   _fenk_go     dir's change of directory, and the stack print after it
# The rare paths are each one eval in dir, of one of these texts, which
# return from dir: _fenk_R for output that is not a path with status 0
# and the end mark, _fenk_C for a change of directory from a subshell or
# to a name with a control, _fenk_D for a stack print with one. Each
# starts with "eval "$_fenk_lib"", which defines the helpers of the rare
# paths, below, the first time; _fenk_lib is empty after that.
_fenk_R='stat=$?; eval "$_fenk_lib"; _fenk_rare; return'
_fenk_C='eval "$_fenk_lib"; _fenk_cd "$1"; return'
_fenk_D='eval "$_fenk_lib"; _fenk_dirs'
_fenk_first='' _fenk_stack='' _fenk_dirs_f='' _fenk_here=: _fenk_odd_t='' _fenk_go=''
_fenk_to='"$_FENK_CD" "$1" >/dev/null' _fenk_after=''
_fenk_odd_p='*[$_fenk_c0]* | *"$_fenk_c2"[$_fenk_c1]*'
_fenk_print='printf '\''%s\n'\'
# shellcheck disable=SC3013 # every other shell that dir runs in has -ef
if [ -n "${BASHPID-}" ]; then
  # bash and mksh name the process in BASHPID.
  _fenk_here='[ "$BASHPID" = "$$" ]'
elif [ -n "${POSH_VERSION-}" ]; then
  # posh's test has no -ef, and its one thread is the process.
  _fenk_here='for _fenk_t in /proc/self/task/*; do
    [ ! -e "$_fenk_t" ] || [ "${_fenk_t##*/}" = "$$" ]
  done'
elif [ /proc/self -ef "/proc/$$" ] 2>/dev/null; then
  _fenk_here='[ /proc/self -ef "/proc/$$" ]'
fi

if [ -n "${BASH_VERSION-}" ]; then
  # pushd writes the stack itself, as dirs does (each entry under HOME,
  # unless HOME is "/", with "~" for HOME): dir lets it where the path,
  # which the entry it adds is made of, and the stack before the change
  # are plain (and the shell does not resolve links, with set -P), all
  # tested in one match. ${-//[!P]} is "P" under set -P, and empty
  # otherwise. ${x@Q} (bash 4.4 on) is x quoted for reuse: in single
  # quotes where each character is printable in the locale, else as $'...'
  # with escapes; so a "$'" in the path's and each entry's quoted form
  # marks a control, or a byte that is not a character of the locale (or
  # those two characters in a name, or where two entries meet: such a
  # jump only takes the rare path, which tests each byte). A pattern of
  # the control bytes themselves costs bash a bracket's parse at every
  # byte of the stack, which grows by an entry with each jump: the quoted
  # forms cost bash a quarter of its instructions at a depth of 20, half
  # at 200.
  _fenk_stack='[ "$_FENK_CD" = cd ] || eval "$_fenk_D"'
  case $BASH_VERSION in
    [123].* | 4.[0-3].*)
      _fenk_odd_t='case ${-//[!P]}$_FENK_CD$1${DIRSTACK[*]} in P* | '$_fenk_odd_p') false ;; esac' ;;
    *) _fenk_odd_t='case ${-//[!P]}$_FENK_CD${1@Q}${DIRSTACK[*]@Q} in P* | *"$'\''"*) false ;; esac' ;;
  esac
  _fenk_go='"$_FENK_CD" "$1" || return'
  _fenk_dirs_f='_fenk_dirs() {
  local IFS=
  if _fenk_plain "${DIRSTACK[*]}"; then dirs; return; fi
  unset IFS
  local d line=
  for d in "${DIRSTACK[@]}"; do
    if [ "${#HOME}" -gt 1 ]; then
      case $d in "$HOME" | "$HOME"/*) d="~${d#"$HOME"}" ;; esac
    fi
    line="$line${line:+ }$d"
  done
  _fenk_tell "" "$line" ""
}'
elif [ -n "${ZSH_VERSION-}" ]; then
  # zsh matches characters of the locale, in which C2 80 is one: it must
  # match bytes here. Its stack print abbreviates each entry as print -D
  # does.
  _fenk_odd_t='() { setopt local_options no_multibyte; case $1 in '$_fenk_odd_p') return 1 ;; esac; } "$1"'
  _fenk_stack='[[ $_FENK_CD = cd || ! -o interactive || -o pushd_silent ]] || eval "$_fenk_D"'
  # dir sets the globals stdout and stat, which stay set after it, and the
  # hook's own: with warn_create_global or warn_nested_var, each such
  # assignment in a function warns (and typeset -g would lose the status of
  # fenk's run). Where the user set either, dir turns both off for its own
  # run.
  _fenk_first='[[ ! -o warn_create_global && ! -o warn_nested_var ]] ||
    setopt local_options no_warn_create_global no_warn_nested_var'
  # pushd writes the stack where chpwd and chpwd_functions write, and before
  # them: -q writes nothing and runs neither, and dir runs them itself after
  # its own stack print, as zsh does (a failing one fails no errexit).
  _fenk_to='"$_FENK_CD" -q "$1"'
  _fenk_after='(( ! ${+functions[chpwd]} )) || chpwd || :
  (( ! ${+chpwd_functions} )) || () {
    local f
    for f; do (( ! ${+functions[$f]} )) || "$f" || :; done
  } "${chpwd_functions[@]}"'
  _fenk_dirs_f='_fenk_dirs() {
  if _fenk_plain "$PWD ${dirstack[*]}"; then dirs; return; fi
  local line
  print -v line -rD -- "$PWD" "${dirstack[@]}"
  _fenk_tell "" "$line" ""
}'
elif [ -n "${YASH_VERSION-}" ]; then
  # yash holds characters, and [[:cntrl:]] is C0, DEL and C1 there (and
  # U+2028, U+2029, which pay for awk).
  _fenk_odd_p='*[[:cntrl:]]*'
  # Its pushd writes nothing but what YASH_AFTER_CD does.
  _fenk_to='"$_FENK_CD" "$1"'
elif [ -n "${POSH_VERSION-}" ]; then
  # posh's echo reads "\" sequences, and it has no printf: each "\" is
  # doubled.
  _fenk_say() {
    set -- "$1" ''
    while :; do
      case $1 in
        *\\*) set -- "${1#*\\}" "$2${1%%\\*}\\\\" ;;
        *) break ;;
      esac
    done
    echo "$2$1"
  }
  _fenk_print=_fenk_say
else
  case ${KSH_VERSION-} in
    *MIRBSD*) _fenk_print='print -r --' ;;
    Version*)
      # An interactive ksh runs "cmd | dir" in the shell itself, but gives
      # the terminal to the pipeline's other commands: fzf, in the shell's
      # process group, cannot read it then (and its cursor report would
      # reach the shell's input). Such a dir starts no finder. The process
      # group and the terminal's are the 5th and 8th fields of
      # /proc/self/stat, after the name in parentheses; as the other
      # command may not have taken the terminal yet, a pipe on standard
      # input counts as that case too. Only job control (an "m" in $-,
      # as in an interactive ksh) moves commands to groups of their own:
      # without it nothing is tested, and a jump reads no file.
      _fenk_foreground() {
        [ -p /dev/stdin ] || {
          read -r _fenk_ps 2>/dev/null </proc/self/stat || return 0
          set -- "${_fenk_ps##*") "}"
          set -- "${1#* }"
          set -- "${1#* }"
          set -- "${1#* * * }" "${1%% *}"
          case ${1%% *} in -1 | "$2") return 0 ;; esac
        }
        printf '%s\n' 'dir: the finder cannot read the terminal outside its foreground, as in "cmd | dir" in ksh: use dir < FILE' >&2
        return 1
      }
      _fenk_first='case $- in *m*) _fenk_foreground || return 0 ;; esac' ;;
  esac
fi
[ -n "$_fenk_odd_t" ] ||
  _fenk_odd_t='case $1 in '$_fenk_odd_p') false ;; esac'
[ -n "$_fenk_go" ] ||
  _fenk_go=$_fenk_to' || return'$_fenk_nl$_fenk_stack$_fenk_nl$_fenk_after

# The helpers of the rare paths, defined by the first "eval "$_fenk_lib"":
#   _fenk_plain TEXT  TEXT holds no control byte
#   _fenk_tell BEFORE TEXT AFTER  writes BEFORE, TEXT as it is shown, AFTER
#     and a line feed. awk reads bytes in the C locale, set by env: an
#     interactive yash would take the prefix LC_ALL=C for itself, and lose
#     the bytes. Without awk the line is lost, never the shell under
#     errexit.
#   _fenk_fail PATH  says, as the shell would but with the name shown, why
#     the change to PATH failed
#   _fenk_rare  all that dir does with fenk's output ($stdout, $stat) that
#     is not a path with status 0 and the end mark
#   _fenk_cd PATH  the change to PATH (the path as fenk printed it, in
#     $stdout, with "./" before a relative one), where dir's own
#     is not enough: from a subshell, or to a name with a control
#   _fenk_dirs  where the stack holds a control: see _fenk_stack
# (ksh93 warns of a quoted text over several lines that another quote
# follows in the same word: such a text ends its word here.)
_fenk_lib='_fenk_plain() { '${ZSH_VERSION+setopt local_options no_multibyte;}' case $1 in '$_fenk_odd_p') return 1 ;; esac; }'
_fenk_lib=$_fenk_lib$_fenk_nl'_fenk_tell() {
  if _fenk_plain "$2"; then '$_fenk_print
_fenk_lib=$_fenk_lib' "$1$2$3"; return; fi
  env LC_ALL=C awk '\'
_fenk_lib=$_fenk_lib'BEGIN {
    for (b = 1; b < 256; b++) byte[sprintf("%c", b)] = b
    s = ARGV[2]
    for (i = 1; i <= length(s); i++) {
      c = substr(s, i, 1)
      b = byte[c]
      n = byte[substr(s, i + 1, 1)]
      if (b < 32) c = sprintf("\342\220%c", 128 + b)
      else if (b == 127) c = "\342\220\241"
      else if (b == 194 && n >= 128 && n < 160) { c = "\342\220\246"; i++ }
      out = out c
    }
    printf "%s%s%s\n", ARGV[1], out, ARGV[3]
  }'\'
_fenk_lib=$_fenk_lib' "$1" "$2" "$3" || true
}
_fenk_fail() {
  if [ ! -e "$1" ]; then set -- "No such file or directory"
  elif [ ! -d "$1" ]; then set -- "Not a directory"
  else set -- "Permission denied"
  fi
  _fenk_tell "dir: cannot enter " "$stdout" ": $1" >&2
}
_fenk_rare() {
  case $stdout in
    *"$_fenk_nl.") stdout=${stdout%??} ;;
    ?*)
      # yash holds no byte that is invalid in its locale: $(...) stops
      # reading at the first one, and the mark after it is lost. Such a
      # path is never handed to pushd, which would go elsewhere.
      if [ -n "${YASH_VERSION-}" ]; then
        _fenk_tell "dir: yash cannot enter a directory whose name is not valid in its character set: " "$stdout" "" >&2
        return 1
      fi ;;
  esac
  [ -n "$stdout" ] || return 0
  case $stdout in
    /*) set -- "$stdout" ;;
    *) set -- "./$stdout" ;;
  esac
  if [ "$stat" -eq 2 ]; then
    # The folder of the list file, when missing, so that the editor can
    # save it. EDITOR is a command line, as other tools take it ("code
    # --wait").
    [ -d "${1%/*}" ] || mkdir -p -- "${1%/*}" 2>/dev/null || true
    eval "${EDITOR:-vi} \"\$1\""
    return
  fi
  _fenk_cd "$1"
}
_fenk_cd() {
  # bash and most other shells run "cmd | dir" in a subshell, whose change
  # of directory ends with it: there, dir claims none for the shell.
  '$_fenk_here
_fenk_lib=$_fenk_lib' || {
    "$_FENK_CD" "$1" >/dev/null 2>&1 || { _fenk_fail "$1"; return 1; }
    _fenk_tell "dir: a subshell entered " "$stdout" "; the shell stays where it is" >&2
    return 0
  }
  if _fenk_plain "$stdout"; then
    '$_fenk_print
_fenk_lib=$_fenk_lib' "Switching to $stdout... "
    '$_fenk_to
_fenk_lib=$_fenk_lib' || return
  else
    # An interactive zsh reports a change made in "cmd | dir" itself ("pwd
    # now"), with the name raw: such a name is entered only from a
    # redirection there.
    if [ -n "${ZSH_VERSION-}" ] && [ -p /dev/stdin ]; then
      case $- in
        *i*)
          _fenk_tell "dir: zsh would show " "$stdout" " raw after a pipe into dir: use dir < FILE" >&2
          return 1 ;;
      esac
    fi
    # The error of the shell would show the name raw: dir says why itself.
    _fenk_tell "Switching to " "$stdout" "... "
    '$_fenk_to
_fenk_lib=$_fenk_lib' 2>/dev/null || { _fenk_fail "$1"; return 1; }
  fi
  '$_fenk_stack
_fenk_lib=$_fenk_lib'
  '$_fenk_after
_fenk_lib=$_fenk_lib'
}
'$_fenk_dirs_f
_fenk_lib=$_fenk_lib'
_fenk_lib='

# dir, the common path alone: fenk prints a file to edit with status 2,
# nothing when nothing was chosen, and otherwise the directory to change
# to; dir leaves to _fenk_rare all but a path with status 0. With
# _FENK_MARK, fenk ends its output with a line feed and a full stop: $(...)
# drops the line feeds at the very end, never those a path ends in, and
# runs fenk in its one child. The mark and the "/" are matched apart, each
# as a plain prefix or suffix: yash compiles any other pattern into a
# regular expression on every match. Status 2 is an answer, not a
# failure: in an and-or list, errexit cannot end the shell on it (nor on
# the SIGPIPE that yash deals when it stops reading). ${1+"$@"} is "$@"
# that posh's nounset accepts when there are no arguments. A relative path
# is relative to where the user stands: "./" keeps CDPATH (zsh's cdpath
# too) from leading it elsewhere, and a leading "-" or "+" from reading as
# an option or a directory stack entry.
# The copy that bash exports to a child bash has no _FENK_CD: there a script
# or bash -c gets the dir program, as if no function were defined, and an
# interactive bash evaluates the hook on first use (and keeps to cd).
# zsh reads the whole evaluated hook, expanding aliases, before the unalias
# above has run: a nested eval reads dir's definition once the alias is gone.
_fenk_t='dir() {'$_fenk_nl'  [ -n "${_FENK_CD-}" ] || eval '\''case $- in *i*) eval "$(fenk hook sh)"; [ -n "${_FENK_CD-}" ] || return 0; _FENK_CD=cd ;; *) command dir ${1+"$@"}; return ;; esac'\'
_fenk_t=$_fenk_t'
  '$_fenk_first
_fenk_t=$_fenk_t'
  stdout=$(_FENK_MARK=1 fenk ${1+"$@"}) && stat=0 || eval "$_fenk_R"
  case $stdout in
    *"
.") stdout=${stdout%"
."} ;;
    *) eval "$_fenk_R" ;;
  esac
  case $stdout in
    /*) set -- "$stdout" ;;
    "") eval "$_fenk_R" ;;
    *) set -- "./$stdout" ;;
  esac
  '$_fenk_here
_fenk_t=$_fenk_t' && '$_fenk_odd_t
_fenk_t=$_fenk_t' || eval "$_fenk_C"
  '$_fenk_print
_fenk_t=$_fenk_t' "Switching to $stdout... "
  '$_fenk_go
eval "$_fenk_t$_fenk_nl}"
unset _fenk_t _fenk_first _fenk_here _fenk_odd_p _fenk_odd_t _fenk_print _fenk_stack _fenk_dirs_f _fenk_go \
  _fenk_to _fenk_after

# posh has no aliases: it gets dir alone.
alias d=dir 'd.=dir .' 'd..=dir ..' 2>/dev/null || true

# bash exports dir to child processes (the other shells have no export -f).
# "dir <Tab>" completes directory names: in bash through complete (d too, as
# bash completes no alias by what it stands for), in zsh through compdef,
# which only its completion system defines (so evaluate this hook after
# compinit). Other shells have neither and skip it.
if [ -n "${BASH_VERSION-}" ]; then
  # shellcheck disable=SC3045 # only bash runs this line and the next
  export -f dir
  # shellcheck disable=SC3044
  complete -d dir d 2>/dev/null || true
elif [ -n "${ZSH_VERSION-}" ]; then
  eval 'if (( ${+functions[compdef]} )); then compdef _directories dir || true; fi'
fi
