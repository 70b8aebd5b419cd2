# bash completion for fenk. The first word is a command word (cfg, hook) or
# a directory; after "hook" comes a shell name; fenk ignores further words.
# The shell names are those `fenk hook` accepts (tests/completion_test.sh
# checks that each completion script lists the same ones).
_fenk() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    # The command words, and the directories from readline's own
    # completion, as for "dir": it reads a word that is quoted or holds a
    # "~", and takes a name with a line feed as one (compgen -d would write
    # it on two lines).
    mapfile -t COMPREPLY < <(compgen -W 'cfg hook' -- "$cur")
    compopt -o plusdirs
  elif [ "$COMP_CWORD" -eq 2 ] && [ "${COMP_WORDS[1]}" = hook ]; then
    mapfile -t COMPREPLY < <(compgen -W 'sh fish es rc pwsh tcsh elvish xonsh nu' -- "$cur")
  fi
}
complete -F _fenk fenk
