# shellcheck shell=sh
# fenk's hook for POSIX shells: bash, zsh, dash, ksh, mksh, yash, posh and
# busybox sh. What fenk answers, with which status, is written down in
# fenk's sources, src/protocol.h: a directory to change to, a file to edit
# (status 2), or nothing when nothing was chosen. This hook aims to:
#   1. remove existing aliases named "dir", if any exist;
#   2. detect pushd and prefer it over cd;
#   3. provide the dir function;
#   4. export that function for bash users.
# The exit status is kept in "stat", never in "status": zsh reserves
# "status" as a read-only special variable. dir leaves its last answer in
# "stdout" and "stat"; every other name the hook adds starts with _fenk (or
# _FENK). fenk shows every name that holds a control byte with signs, so
# that it cannot drive the terminal: the hook writes what fenk gives it.
#
# The functions that every shell runs take their values as arguments:
# ksh93 has no local variables in functions of this form.

unalias dir >/dev/null 2>&1 || true

_FENK_CD='cd'
if type pushd >/dev/null 2>&1; then _FENK_CD=pushd; fi
_fenk_nl='
'

# _fenk_dir [ARG...]: dir itself (see the definition of dir at the end).
# fenk runs with dir's arguments, each as it is; it answers a path as it
# is, or, where the path or the stack the shell writes after it holds a
# control byte, as three lines: the path shown with signs, why a change to
# it fails, the path. A line feed and a full stop end the answer: $(...)
# drops the line feeds at the very end, never those a path ends in. Status
# 2 is an answer, not a failure: in an and-or list, errexit cannot end the
# shell on it. ${1+"$@"} is "$@" that posh's nounset accepts when there are
# no arguments.
_fenk_dir() {
  # bash exports dir, and a child bash runs it without the hook's
  # variables: a script or bash -c gets the dir program, as if no function
  # were defined; an interactive child evaluates the hook, and keeps to cd.
  if [ -z "${_FENK_CD-}" ]; then
    case $- in
      *i*)
        eval "$(fenk hook sh)"
        [ -n "${_FENK_CD-}" ] || return 0
        _FENK_CD='cd' ;;
      *)
        command dir ${1+"$@"}
        return ;;
    esac
  fi
  # zsh's warn_create_global and warn_nested_var would warn of stdout and
  # stat, which dir sets for the user: off for dir's own run.
  [ -z "${ZSH_VERSION-}" ] || setopt local_options no_warn_create_global no_warn_nested_var
  case ${KSH_VERSION-}:$- in
    Version*:*m*) _fenk_foreground || return 0 ;;
  esac
  # fenk runs right in $(...): where $(...) calls a function, zsh takes
  # some 3 ms of processor time a jump more (perf stat: 10.6 ms against
  # 7.6; bench/hooks: 1.87 times the hand-written hook's, against 1.16).
  _fenk_stack_now
  stdout=$(_FENK_MARK=1 _FENK_SHOWN=lf _FENK_STACK=${_fenk_stack-} fenk ${1+"$@"}) && stat=0 || stat=$?
  case $stdout in
    *"$_fenk_nl.") stdout=${stdout%??} ;;
    ?*) [ -z "${YASH_VERSION-}" ] || { _fenk_cut_short; return; } ;;
  esac
  [ -n "$stdout" ] || return 0
  if [ "$stat" -eq 2 ]; then
    _fenk_edit "$stdout"
    return
  fi
  case $stdout in
    *"$_fenk_nl"*)
      # The three lines; stdout keeps the path alone. (A line feed in a
      # pattern matches itself: posh cuts no quoted one with %%.)
      # shellcheck disable=SC2295
      set -- "${stdout%%$_fenk_nl*}" "${stdout#*$_fenk_nl}"
      # shellcheck disable=SC2295
      set -- "$1" "${2%%$_fenk_nl*}" "${2#*$_fenk_nl}"
      stdout=$3
      _fenk_shown "$@"
      return ;;
  esac
  # A relative path is relative to where the user stands: "./" keeps CDPATH
  # (zsh's cdpath too) from leading it elsewhere, and a leading "-" or "+"
  # from reading as an option or a stack entry.
  case $stdout in
    /*) set -- "$stdout" ;;
    *) set -- "./$stdout" ;;
  esac
  _fenk_in_shell || {
    _fenk_in_child "$1" "$stdout"
    return
  }
  _fenk_print "Switching to $stdout... "
  "$_FENK_CD" "$1"
}

# _fenk_shown SHOWN WHY PATH: the change to PATH, which holds a control
# byte, or after which the stack holds one: the messages name it as SHOWN,
# and where the change fails, dir says WHY itself: the shell's own error
# would write the name raw.
_fenk_shown() {
  case $3 in
    /*) ;;
    *) set -- "$1" "$2" "./$3" ;;
  esac
  _fenk_in_shell || {
    _fenk_in_child "$3" "$1" "$2"
    return
  }
  # An interactive zsh reports a change made in "cmd | dir" itself ("pwd
  # now"), with the name raw: such a name is entered only from a
  # redirection there.
  if [ -n "${ZSH_VERSION-}" ] && [ -p /dev/stdin ] && [ "$1" != "$stdout" ]; then
    case $- in
      *i*)
        _fenk_print "dir: zsh would show $1 raw after a pipe into dir: use dir < FILE" >&2
        return 1 ;;
    esac
  fi
  _fenk_print "Switching to $1... "
  _fenk_cd "$3" || {
    _fenk_print "dir: cannot enter $1: $2" >&2
    return 1
  }
  _fenk_after
}

# _fenk_in_child PATH SHOWN [WHY]: bash and most other shells run "cmd |
# dir" in a subshell, whose change of directory ends with it: there dir
# claims none for the shell. With WHY, PATH holds a control byte, and dir
# says why the change fails itself.
_fenk_in_child() {
  if [ $# -eq 3 ]; then
    "$_FENK_CD" "$1" >/dev/null 2>&1 || {
      _fenk_print "dir: cannot enter $2: $3" >&2
      return 1
    }
  else
    "$_FENK_CD" "$1" >/dev/null || return
  fi
  _fenk_print "dir: a subshell entered $2; the shell stays where it is" >&2
}

# _fenk_cut_short: in yash, fenk's answer ($stdout) came without its end
# mark. yash holds no byte that is invalid in its character set: its $(...)
# stops reading at the first one. Such a path is never handed to pushd,
# which would go elsewhere.
_fenk_cut_short() {
  _fenk_say "dir: yash cannot enter a directory whose name is not valid in its character set: $stdout" >&2
  return 1
}

# _fenk_edit FILE: opens FILE, the list file, in the editor, making its
# folder first when missing, so that the editor can save it. EDITOR is a
# command line, as other tools take it ("code --wait"); vi where it is
# unset or empty.
_fenk_edit() {
  case $1 in
    /*) ;;
    *) set -- "./$1" ;;
  esac
  [ -d "${1%/*}" ] || mkdir -p -- "${1%/*}" 2>/dev/null || true
  eval "${EDITOR:-vi} \"\$1\""
}

# _fenk_say TEXT: writes TEXT with its control bytes shown as signs (fenk
# does that, and nothing else, with _FENK_SHOW), and a line feed. Without
# fenk the line is lost, never the shell under errexit.
_fenk_say() {
  if _FENK_SHOW=$1 fenk; then echo; fi
}

# _fenk_dirs: writes the directory stack as dirs does, with signs.
_fenk_dirs() {
  # shellcheck disable=SC3044 # the shells that write a stack have dirs
  set -- "$(dirs; echo .)"
  _fenk_say "${1%"$_fenk_nl".}"
}

# What differs by shell:
#   _fenk_stack_now     sets _fenk_stack, for fenk's _FENK_STACK, to the
#                       directory stack where the shell writes it after
#                       pushd, and leaves it empty elsewhere
#   _fenk_in_shell      dir runs in the shell itself, not in a forked
#                       subshell, which keeps the shell's $$: the process is
#                       $$ (its /proc/self is /proc/$$); without /proc, no
#                       test
#   _fenk_print TEXT    writes TEXT and a line feed, byte for byte
#   _fenk_cd PATH       the change to PATH, with no word of the shell's own
#                       but what its directory hooks write (zsh's chpwd,
#                       yash's YASH_AFTER_CD), which stays the user's
#   _fenk_after         after _fenk_cd: writes the stack where the shell's
#                       pushd would, and runs the directory hooks that
#                       _fenk_cd kept the shell from running
_fenk_stack=
_fenk_stack_now() { :; }
_fenk_print() { printf '%s\n' "$1"; }
_fenk_cd() { "$_FENK_CD" "$1" 2>/dev/null; }
_fenk_after() { :; }
# shellcheck disable=SC3013,SC3043 # every shell that reaches -ef has it; posh has local
if [ -n "${BASHPID-}" ]; then
  # bash and mksh name the process in BASHPID.
  _fenk_in_shell() { [ "$BASHPID" = "$$" ]; }
elif [ -n "${POSH_VERSION-}" ]; then
  # posh's test has no -ef, and its one thread is the process.
  _fenk_in_shell() {
    local task
    for task in /proc/self/task/*; do
      [ ! -e "$task" ] || [ "${task##*/}" = "$$" ]
    done
  }
elif [ /proc/self -ef "/proc/$$" ] 2>/dev/null; then
  _fenk_in_shell() { [ /proc/self -ef "/proc/$$" ]; }
else
  _fenk_in_shell() { :; }
fi

# shellcheck disable=SC2154,SC3010,SC3028,SC3043,SC3054 # each branch is its shell's alone
if [ -n "${BASH_VERSION-}" ]; then
  # pushd writes the stack itself, as dirs does (each entry under HOME with
  # "~" for HOME): DIRSTACK holds it, the working directory first.
  _fenk_stack_now() { _fenk_stack=${DIRSTACK[*]}; }
  _fenk_cd() { "$_FENK_CD" "$1" >/dev/null 2>&1; }
  _fenk_after() {
    [ "$_FENK_CD" = cd ] || _fenk_dirs
  }
elif [ -n "${ZSH_VERSION-}" ]; then
  # pushd writes the stack at the prompt, unless pushd_silent is set, where
  # chpwd and chpwd_functions write, and before them: -q writes nothing and
  # runs neither, and _fenk_after runs them after the stack, as zsh does (a
  # failing one fails no errexit).
  _fenk_stack_now() {
    if _fenk_writes_stack; then _fenk_stack="$PWD ${dirstack[*]}"; else _fenk_stack=; fi
  }
  _fenk_cd() { "$_FENK_CD" -q "$1" 2>/dev/null; }
  _fenk_after() {
    if _fenk_writes_stack; then _fenk_dirs; fi
    [ -z "${functions[chpwd]+x}" ] || chpwd || :
    [ -z "${chpwd_functions+x}" ] || _fenk_chpwd "${chpwd_functions[@]}"
  }
  # _fenk_writes_stack: zsh's pushd writes the stack.
  _fenk_writes_stack() {
    [[ $_FENK_CD == pushd && -o interactive && ! -o pushd_silent ]]
  }
  # _fenk_chpwd NAME...: runs each NAME that is a function.
  _fenk_chpwd() {
    local f
    for f; do [ -z "${functions[$f]+x}" ] || "$f" || :; done
  }
elif [ -n "${POSH_VERSION-}" ]; then
  # posh's echo reads "\" sequences, and it has no printf: each "\" is
  # doubled.
  _fenk_print() {
    set -- "$1" ''
    while :; do
      case $1 in
        *\\*) set -- "${1#*\\}" "$2${1%%\\*}\\\\" ;;
        *) break ;;
      esac
    done
    echo "$2$1"
  }
else
  case ${KSH_VERSION-} in
    # mksh's printf is a program of its own.
    *MIRBSD*) _fenk_print() { print -r -- "$1"; } ;;
  esac
fi

# _fenk_foreground: ksh93 with job control (an "m" in $-, as in an
# interactive ksh) runs "cmd | dir" in the shell itself, but gives the
# terminal to the pipeline's other commands: fzf, in the shell's process
# group, cannot read it then (and its cursor report would reach the
# shell's input). Such a dir starts no finder. The process group and the
# terminal's are the 5th and 8th fields of /proc/self/stat, after the name
# in parentheses; as the other command may not have taken the terminal
# yet, a pipe on standard input counts as that case too.
_fenk_foreground() {
  [ -p /dev/stdin ] || {
    read -r _fenk_ps 2>/dev/null </proc/self/stat || return 0
    set -- "${_fenk_ps##*") "}"
    set -- "${1#* }"
    set -- "${1#* }"
    set -- "${1#* * * }" "${1%% *}"
    case ${1%% *} in -1 | "$2") return 0 ;; esac
  }
  _fenk_print 'dir: the finder cannot read the terminal outside its foreground, as in "cmd | dir" in ksh: use dir < FILE' >&2
  return 1
}

# zsh reads the whole of an evaluated text, expanding aliases, before it
# runs any of it: were dir defined here as it stands, the user's alias dir
# would make its definition a parse error. So dir is the one line below,
# read after the unalias above has run.
eval 'dir() { _fenk_dir ${1+"$@"}; }'

# posh has no aliases: it gets dir alone.
alias d=dir 'd.=dir .' 'd..=dir ..' 2>/dev/null || true

# bash exports dir to child processes (the other shells have no export -f).
# "dir <Tab>" completes directory names: in bash through complete (d too, as
# bash completes no alias by what it stands for), in zsh through compdef,
# which only its completion system defines (so evaluate this hook after
# compinit). Other shells have neither and skip it.
if [ -n "${BASH_VERSION-}" ]; then
  # shellcheck disable=SC3045 # only bash runs this line and the next
  export -f dir _fenk_dir
  # shellcheck disable=SC3044
  complete -d dir d 2>/dev/null || true
elif [ -n "${ZSH_VERSION-}" ]; then
  # shellcheck disable=SC2154,SC3054 # zsh's own
  if [ -n "${functions[compdef]+x}" ]; then compdef _directories dir || true; fi
fi
