#!/usr/bin/env bash
# The man page as the build makes it: both linters pass it without a word, it
# carries the version set in CMakeLists.txt and the date of its changelog
# entry, has its sections, and shows the same shell setup lines as the
# README.
. "$(dirname "$0")/lib.sh"
: "${BUILD:?BUILD must name the build directory}" "${VERSION:?VERSION must be the project version}"
require man mandoc
page=$BUILD/fenk.1

# Every message, down to style hints, and groff's own warnings as Debian's
# lintian runs it.
check_eq "mandoc -T lint" "status 0" "$(mandoc -T lint -W style "$page" 2>&1; echo "status $?")"
check_eq "man --warnings" "" \
  "$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"

# The rendered page, wide enough that no line of interest is broken.
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" >"$T/page" 2>&1
check_eq "version in the footer" "fenk $VERSION" \
  "$(tail -n1 "$T/page" | awk '{print $1, $2}')"
# The date in the footer is that of the version's entry in the changelog.
check_eq "date in the footer" "$(sed -n "s/^## $VERSION - //p" "$SRC/CHANGELOG.md")" \
  "$(tail -n1 "$T/page" | awk '{print $3}')"
for section in NAME SYNOPSIS DESCRIPTION FORMAT "SHELL INTEGRATION" \
  ENVIRONMENT FILES "EXIT STATUS" EXAMPLES TROUBLESHOOTING; do
  if grep -qx "$section" "$T/page"; then ok; else fail "section $section" "missing"; fi
done

# The setup line of each shell, the start-up files of the other POSIX shells
# (tests/startup_test.sh runs these lines), the finder's options, the
# examples of a generated list, and zsh's search path for completions, as
# one would copy them from the page or from the README.
lines=(
  'eval "$(fenk hook sh)"'
  'fenk hook fish | source'
  "eval \`\` '' {fenk hook es}"
  'eval ``(){fenk hook rc}'
  '. ([scriptblock]::Create((fenk hook pwsh) -join "`n"))'
  "find ~/src -maxdepth 2 -type d | awk '{print \$0 \"|\" \$0}' | fenk"
  'export ENV="$HOME/.shrc"'
  'case $- in *i*) eval "$(fenk hook sh)" ;; esac'
  "export FZF_DEFAULT_OPTS='--height 40% --reverse'"
  'find ~/src -maxdepth 2 -type d > ~/.config/fenk/list'
  'fpath=(~/.local/share/zsh/site-functions $fpath)'
)
for l in "${lines[@]}"; do
  if grep -qF -- "$l" "$T/page"; then ok; else fail "man page shows $l" "missing"; fi
  if grep -qF -- "$l" "$SRC/README.md"; then ok; else fail "README shows $l" "missing"; fi
done

finish
