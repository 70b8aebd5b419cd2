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
# The page and the README as text, each line between two line feeds, to
# look for a line or a part of one without a process for each.
text "$T/page"
page_text=$'\n'$REPLY$'\n'
text "$SRC/README.md"
readme_text=$'\n'$REPLY$'\n'
for section in NAME SYNOPSIS DESCRIPTION FORMAT "SHELL INTEGRATION" \
  ENVIRONMENT FILES "EXIT STATUS" EXAMPLES TROUBLESHOOTING; do
  if [[ $page_text == *$'\n'"$section"$'\n'* ]]; then ok; else fail "section $section" "missing"; fi
done

# The setup line of each shell (its row in tests/shells.sh), the start-up
# files of the other POSIX shells (tests/startup_test.sh runs these lines),
# the finder's options, the examples of a generated list, and zsh's search
# path for completions, as one would copy them from the page or from the
# README.
. "$SRC/tests/shells.sh"
lines=()
for sh in $(shell_rows); do
  shell_row "$sh"
  for l in "$setup_pre" "$setup"; do
    [ -z "$l" ] || [[ " ${lines[*]} " == *" $l "* ]] || lines+=("$l")
  done
done
lines+=(
  "find ~/src -maxdepth 2 -type d | awk '{print \$0 \"|\" \$0}' | fenk"
  'export ENV="$HOME/.shrc"'
  'case $- in *i*) eval "$(fenk hook sh)" ;; esac'
  "export FZF_DEFAULT_OPTS='--height 40% --reverse'"
  'find ~/src -maxdepth 2 -type d > ~/.config/fenk/list'
  'fpath=(~/.local/share/zsh/site-functions $fpath)'
)
for l in "${lines[@]}"; do
  if [[ $page_text == *"$l"* ]]; then ok; else fail "man page shows $l" "missing"; fi
  if [[ $readme_text == *"$l"* ]]; then ok; else fail "README shows $l" "missing"; fi
done

# The setup lines, shell by shell, against the rows: in the README's table
# of them (a row per shell, with its start-up file, and its line unless it
# has two), in the README's blocks of lines to copy (a comment that names the
# shells, then their lines), and in the man page's list (a tag that names the
# shells, then their lines). A block or a table row that names no shell of
# the rows fails too.

# names_in TEXT LABEL: TEXT names the shell LABEL, as "LABEL (…", "LABEL,",
# "LABEL and", "LABEL:" or TEXT's last word, after its start, ", " or "and ".
names_in() { [[ $1 =~ (^|, |and )$2(,| \(| and|:|$) ]]; }

# code_span CELL: the text of a Markdown code span, CELL, with "\|" as "|".
code_span() {
  local c=$1 ticks
  ticks=${c%%[!\`]*}
  c=${c#"$ticks"} c=${c%"$ticks"}
  [[ $c == " "*" " ]] && c=${c:1:${#c}-2}
  printf '%s' "${c//\\|/|}"
}

# The README's section on setup, and in it the table's rows and the blocks
# (HEADER, then each line, tab-separated): each fenced block of lines to copy
# whose first line is a comment.
sed -n '/^## Shell setup$/,/^## [^S]/p' "$SRC/README.md" >"$T/setup.md"
readme_rows=() readme_blocks=() block='' fenced='' in_table=''
while IFS= read -r l; do
  [[ $l == '|'* ]] || in_table=''
  if [[ $l == '```'* ]]; then
    if [ -n "$fenced" ] && [ -n "$block" ]; then readme_blocks+=("$block"); fi
    [ -n "$fenced" ] && fenced='' || fenced=yes
    block=''
  elif [ -n "$fenced" ]; then
    if [[ $l == '# '* ]]; then
      [ -n "$block" ] || block=${l#\# }
    elif [ -n "$block" ]; then
      block+=$'\t'$l
    fi
  elif [ "$l" = '| Shell | Start-up file | Line |' ]; then
    in_table=yes
  elif [ -n "$in_table" ] && [[ $l != '|-'* ]]; then
    readme_rows+=("$l")
  fi
done <"$T/setup.md"
# The man page's list, up to the first paragraph after it: a tag (indented
# by 7), then its lines (by 14).
man_blocks=() block=''
while IFS= read -r l; do
  if [[ $l == '       '[!\ ]* ]]; then
    [ -z "$block" ] || [[ $block != *$'\t'* ]] || man_blocks+=("$block")
    [ -n "$block" ] && [[ $block != *$'\t'* ]] && [ ${#man_blocks[@]} -gt 0 ] && break
    block=${l#       }
  elif [[ $l == '              '[!\ ]* ]] && [ -n "$block" ]; then
    block+=$'\t'${l#              }
  else
    [ -z "$block" ] || [[ $block != *$'\t'* ]] || man_blocks+=("$block")
    block=''
  fi
done < <(sed -n '/^SHELL INTEGRATION$/,/^[A-Z]/p' "$T/page")
[ -z "$block" ] || [[ $block != *$'\t'* ]] || man_blocks+=("$block")

# blocks_check WHERE BLOCK...: every BLOCK names a shell of the rows, and
# holds the lines of each that it names.
blocks_check() {
  local b sh named want
  for b in "${@:2}"; do
    named=''
    for sh in $(shell_rows); do
      shell_row "$sh"
      [ -n "$label" ] && names_in "${b%%$'\t'*}" "$label" || continue
      named=yes
      want=$setup
      [ -z "$setup_pre" ] || want=$setup_pre$'\t'$setup
      check_eq "$1, $label: the lines" "$want" "${b#*$'\t'}"
    done
    [ -n "$named" ] || fail "$1: ${b%%$'\t'*}" "names no shell of tests/shells.sh"
  done
}
blocks_check "README, lines to copy" "${readme_blocks[@]}"
blocks_check "man page" "${man_blocks[@]}"

# Each labelled row: once in the README's table, each of its lines in one
# block of each list.
for sh in $(shell_rows); do
  shell_row "$sh"
  [ -n "$label" ] || continue
  found=0
  for r in "${readme_rows[@]}"; do
    IFS=$'\x1f' read -r cell_label cell_file cell_line <<<"${r//' | '/$'\x1f'}"
    cell_label=${cell_label#| }
    [ "$cell_label" = "$label" ] || continue
    found=$((found + 1))
    if [[ $cell_file == *"${rcfile##*/}"* ]]; then ok; else
      fail "README's table, $label" "its start-up file is not ${rcfile##*/}: $cell_file"
    fi
    cell_line=${cell_line% |}
    if [ -n "$setup_pre" ]; then
      check_eq "README's table, $label: the lines" "two lines, below" "$cell_line"
    else
      check_eq "README's table, $label: the line" "$setup" "$(code_span "$cell_line")"
    fi
  done
  check_eq "README's table: rows for $label" 1 "$found"
  for where in readme man; do
    found=0
    if [ "$where" = readme ]; then set -- "${readme_blocks[@]}"; else set -- "${man_blocks[@]}"; fi
    for b; do names_in "${b%%$'\t'*}" "$label" && found=$((found + 1)); done
    check_eq "$where: blocks that name $label" 1 "$found"
  done
done
for r in "${readme_rows[@]}"; do
  cell_label=${r#| } cell_label=${cell_label%% | *}
  named=''
  for sh in $(shell_rows); do
    shell_row "$sh"
    [ "$label" != "$cell_label" ] || named=yes
  done
  [ -n "$named" ] || fail "README's table: $cell_label" "names no shell of tests/shells.sh"
done

finish
