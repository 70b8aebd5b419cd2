# shellcheck shell=sh
# The helper of fenk's tcsh hook, for what tcsh cannot do itself: write to
# standard error, run EDITOR as the command line other tools take it for,
# and pipe a text's exact bytes into a command. fenk writes this script into
# the tcsh commands it answers the hook with (src/tcsh.h), in the rare cases
# that need it, as sh -c SCRIPT NAME ARGUMENTS. By NAME:
#   _fenk_list :LIST STACK ARGS...      runs fenk with ARGS again, for
#       tcsh, on LIST, read from a pipe into dir at the prompt (STACK: the
#       directory stack, as the hook sets _FENK_TCSH; the colon keeps an
#       empty LIST a word in tcsh)
#   _fenk_edit FILE                     opens FILE in the editor, EDITOR a
#       command line as other tools take it, making FILE's folder first
#   _fenk_fail MESSAGE                  writes MESSAGE to standard error, fails
case $0 in
  _fenk_list)
    list=${1#:} stack=${2-}
    # A failed shift would end sh, and with it tcsh -e.
    [ $# -ge 2 ] && shift 2
    printf '%s\n' "$list" | _FENK_TCSH=$stack fenk "$@"
    exit 0
    ;;
  _fenk_edit)
    case $1 in */*) [ -d "${1%/*}" ] || mkdir -p -- "${1%/*}" 2>/dev/null ;; esac
    eval "${EDITOR:-vi}"' "$1"'
    ;;
  _fenk_fail)
    printf '%s\n' "$1" >&2
    exit 1
    ;;
esac
