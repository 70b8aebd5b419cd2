#!/bin/sh
# Usage: pkg/changelog.sh CHANGELOG.md MAINTAINER OUT
# Writes the entries of CHANGELOG.md as a Debian changelog, compressed as
# Debian does (gzip -9n), to OUT: each "## VERSION - YYYY-MM-DD" heading starts an entry for that
# version, each "- " item becomes a "  * " line (its continuation lines
# indented by four), and MAINTAINER ("Name <address>") signs the entry at
# midnight UTC of its date. Anything else inside an entry is an error, so
# that nothing written there is lost on the way.
set -eu
src=$1 maintainer=$2 out=$3

# trailer: ends the entry that is open, if any.
trailer() {
  [ -n "$date" ] || return 0
  printf '\n -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -d "$date" '+%a, %d %b %Y %H:%M:%S +0000')"
}

date='' n=0 entries=0
exec >"$out.tmp"
while IFS= read -r line || [ -n "$line" ]; do
  n=$((n + 1))
  case $line in
    '## '*)
      set -f
      # shellcheck disable=SC2086 # split into its words on purpose
      set -- ${line#'## '}
      set +f
      if [ $# -ne 3 ] || [ "$2" != - ] ||
        ! expr "$3" : '[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]$' >/dev/null; then
        echo "$src:$n: a heading must read \"## VERSION - YYYY-MM-DD\"" >&2
        exit 1
      fi
      trailer
      [ "$entries" -eq 0 ] || echo
      printf 'fenk (%s) unstable; urgency=medium\n\n' "$1"
      date=$3 entries=$((entries + 1)) ;;
    '') ;;
    *)
      [ -n "$date" ] || continue # the introduction before the first entry
      case $line in
        '- '*) printf '  * %s\n' "${line#'- '}" ;;
        '  '[!\ ]*) printf '    %s\n' "${line#'  '}" ;;
        *)
          echo "$src:$n: an entry holds only \"- \" items and their continuation lines" >&2
          exit 1 ;;
      esac ;;
  esac
done <"$src"
if [ "$entries" -eq 0 ]; then
  echo "$src: no entry" >&2
  exit 1
fi
trailer
exec >&-
gzip -9n <"$out.tmp" >"$out"
rm "$out.tmp"
