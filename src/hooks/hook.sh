# shellcheck shell=sh
# fenk's hook for POSIX shells such as bash and zsh. It aims to:
#   1. remove existing aliases named "dir", if any exist;
#   2. detect pushd and prefer it over cd;
#   3. provide the dir function;
#   4. export that function for bash users.
# The exit status is kept in "stat", never in "status": zsh reserves "status"
# as a read-only special variable.

unalias dir >/dev/null 2>&1 || true

_FENK_CD='cd'
if type pushd >/dev/null 2>&1; then _FENK_CD=pushd; fi

# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
_fenk_dir() {
  # Status 2 is an answer, not a failure: captured this way, errexit cannot
  # end the shell on it. ${1+"$@"} is "$@" that posh's nounset accepts when
  # there are no arguments.
  stdout=$(fenk ${1+"$@"}) && stat=0 || stat=$?
  [ -n "$stdout" ] || return 0
  # A path that starts with "-" or "+" would read as an option or as a
  # directory stack entry; "./" keeps it a path.
  case $stdout in
    [-+]*) set -- "./$stdout" ;;
    *) set -- "$stdout" ;;
  esac
  if [ "$stat" -eq 2 ]; then
    # EDITOR is a command line, as other tools take it ("code --wait").
    eval "${EDITOR:-vi}"' "$1"'
    return
  fi
  printf 'Switching to %s... \n' "$stdout"
  # A copy exported to a child bash has the function but not _FENK_CD.
  "${_FENK_CD:-cd}" "$1"
}

# zsh reads the whole evaluated hook, expanding aliases, before the unalias
# above has run: a nested eval reads dir's definition once the alias is gone.
eval 'dir() { _fenk_dir ${1+"$@"}; }'

# posh has no aliases: it gets dir alone.
alias d=dir 'd.=dir .' 'd..=dir ..' 2>/dev/null || true

# "command" keeps a shell without export -f from treating the failure as
# fatal; the failure itself is silent.
command export -f dir _fenk_dir >/dev/null 2>&1 || true

# "dir <Tab>" completes directory names: in bash through complete (d too, as
# bash completes no alias by what it stands for), in zsh through compdef,
# which only its completion system defines (so evaluate this hook after
# compinit). Other shells have neither and skip it.
if [ -n "${BASH_VERSION-}" ]; then
  # shellcheck disable=SC3044 # only bash runs this line
  complete -d dir d 2>/dev/null || true
elif [ -n "${ZSH_VERSION-}" ]; then
  eval 'if (( ${+functions[compdef]} )); then compdef _directories dir || true; fi'
fi
