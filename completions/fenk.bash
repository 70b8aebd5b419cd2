# bash completion for fenk. The first word is a command word (cfg, hook) or
# a directory; after "hook" comes a shell name; fenk ignores further words.
# The shell names are those `fenk hook` accepts (tests/completion_test.sh
# checks that each completion script lists the same ones).
_fenk() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    mapfile -t COMPREPLY < <(compgen -W 'cfg hook' -- "$cur")
    if [ ${#COMPREPLY[@]} -gt 0 ]; then
      # The directories too, quoted and marked as readline marks file names.
      compopt -o filenames
      mapfile -t -O ${#COMPREPLY[@]} COMPREPLY < <(compgen -d -- "$cur")
    else
      # Directories alone: readline's own completion, which also reads a
      # word that is quoted or holds a "~".
      compopt -o dirnames
    fi
  elif [ "$COMP_CWORD" -eq 2 ] && [ "${COMP_WORDS[1]}" = hook ]; then
    mapfile -t COMPREPLY < <(compgen -W 'sh fish es rc pwsh tcsh elvish xonsh nu' -- "$cur")
  fi
}
complete -F _fenk fenk
