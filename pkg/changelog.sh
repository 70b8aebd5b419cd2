#!/bin/sh
# Usage: pkg/changelog.sh [--rpm] CHANGELOG.md MAINTAINER OUT
# Writes the entries of CHANGELOG.md as a Debian changelog, compressed as
# Debian does (gzip -9n), to OUT: each "## VERSION - YYYY-MM-DD" heading starts an entry for that
# version, each "- " item becomes a "  * " line (its continuation lines
# indented by four), and MAINTAINER ("Name <address>") signs the entry at
# midnight UTC of its date. Anything else inside an entry is an error, so
# that nothing written there is lost on the way.
# With --rpm it writes instead, uncompressed, the body of the rpmbuild input's
# %changelog: each entry starts "* Www Mmm DD YYYY MAINTAINER - VERSION-1"
# (release 1, as in pkg/fenk.rpm.in), and the items and their continuation
# lines follow as they are, but with each "%" doubled, as rpm reads it.
set -eu
rpm=false
if [ "$1" = --rpm ]; then
  rpm=true
  shift
fi
src=$1 maintainer=$2 out=$3

# trailer: ends the entry that is open, if any.
trailer() {
  [ -n "$date" ] && ! $rpm || return 0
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
      if $rpm; then
        printf '* %s %s - %s-1\n' "$(LC_ALL=C date -u -d "$3" '+%a %b %d %Y')" "$maintainer" "$1"
      else
        printf 'fenk (%s) unstable; urgency=medium\n\n' "$1"
      fi
      date=$3 entries=$((entries + 1)) ;;
    '') ;;
    *)
      [ -n "$date" ] || continue # the introduction before the first entry
      case $line in
        '- '* | '  '[!\ ]*) ;;
        *)
          echo "$src:$n: an entry holds only \"- \" items and their continuation lines" >&2
          exit 1 ;;
      esac
      if $rpm; then
        printf '%s\n' "$line" | sed 's/%/%%/g'
      else
        case $line in
          '- '*) printf '  * %s\n' "${line#'- '}" ;;
          *) printf '    %s\n' "${line#'  '}" ;;
        esac
      fi ;;
  esac
done <"$src"
if [ "$entries" -eq 0 ]; then
  echo "$src: no entry" >&2
  exit 1
fi
trailer
exec >&-
if $rpm; then
  mv "$out.tmp" "$out"
else
  gzip -9n <"$out.tmp" >"$out"
  rm "$out.tmp"
fi
