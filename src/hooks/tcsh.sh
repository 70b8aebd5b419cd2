# shellcheck shell=sh
# The helpers of fenk's tcsh hook, for what tcsh cannot do itself: fenk
# writes this script into the tcsh commands it answers with, in the rare
# cases that need it, as sh -c SCRIPT NAME ARGUMENTS. By NAME:
#   _fenk_list :LIST N STACK... ARGS...  runs fenk with ARGS again, for
#       tcsh, on LIST, read from a pipe into dir at the prompt (N: the
#       number of entries of the directory stack; the colon keeps an empty
#       LIST a word in tcsh)
#   _fenk_edit FILE                     opens FILE in the editor, EDITOR a
#       command line as other tools take it, making FILE's folder first
#   _fenk_fail MESSAGE                  writes MESSAGE to standard error, fails
#   _fenk_stack ENTRY...                writes the directory stack as pushd
#       does, with "~" for HOME, but each control byte shown as a sign: a C0
#       control or DEL as its Control Pictures sign (U+2400 plus the byte,
#       U+2421), a C1 control in UTF-8 (C2 80 to C2 9F) as U+2426.
case $0 in
  _fenk_list)
    list=${1#:} n=$2
    shift 2
    # A failed shift would end sh, and with it tcsh -e.
    case $n in '' | *[!0-9]*) exit 0 ;; esac
    [ "$n" -le $# ] || exit 0
    stack=$*
    shift "$n"
    stack=${stack%" $*"}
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
  _fenk_stack)
    line=
    for entry; do
      if [ -n "$HOME" ]; then
        case $entry in "$HOME" | "$HOME"/*) entry="~${entry#"$HOME"}" ;; esac
      fi
      line="$line$entry "
    done
    # awk reads bytes in the C locale.
    LC_ALL=C exec awk 'BEGIN {
      for (b = 1; b < 256; b++) byte[sprintf("%c", b)] = b
      s = ARGV[1]
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        b = byte[c]
        n = byte[substr(s, i + 1, 1)]
        if (b < 32) c = sprintf("\342\220%c", 128 + b)
        else if (b == 127) c = "\342\220\241"
        else if (b == 194 && n >= 128 && n < 160) { c = "\342\220\246"; i++ }
        out = out c
      }
      print out
    }' "$line"
    ;;
esac
