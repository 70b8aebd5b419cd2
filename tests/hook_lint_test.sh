#!/usr/bin/env bash
# Static checks of the hook scripts: shellcheck on the sh hook, and each
# shell's own parser on its hook. A check passes when it succeeds and prints
# nothing (rc -n reports a syntax error but still exits 0).
. "$(dirname "$0")/lib.sh"
require shellcheck bash dash zsh mksh posh yash ksh busybox fish rc tcsh elvish xonsh
require_shell nu
nu=$shell_exe
H=$SRC/src/hooks

# quiet NAME CMD...: CMD must succeed without a word.
quiet() {
  local out
  if out=$("${@:2}" 2>&1) && [ -z "$out" ]; then ok; else
    fail "$1" "status $?: $out"
  fi
}

quiet shellcheck shellcheck "$H/hook.sh"
# The functions that each shell defines for itself are checked too, as bash
# and ksh93 hold them (the variables they read are the hook's own, set
# outside them; A && B || C is meant as it stands; a line feed in a pattern,
# unquoted for posh, matches itself).
for sh in bash ksh; do
  out=$(env FENK="$FENK" "$sh" -c 'eval "$("$FENK" hook sh)"; typeset -f' 2>&1) && [ -n "$out" ] ||
    { fail "$sh: dir as defined" "status $?: $out"; continue; }
  quiet "shellcheck dir as $sh defines it" shellcheck -s "$sh" -e SC2154,SC2015,SC2295 - <<<"$out"
done
# The tcsh hook's helper script, which fenk writes into its answers to tcsh.
quiet "shellcheck tcsh.sh" shellcheck "$H/tcsh.sh"
quiet "dash -n tcsh.sh" dash -n "$H/tcsh.sh"
for sh in bash dash zsh mksh posh yash ksh busybox; do
  [ "$sh" = busybox ] && cmd=(busybox sh) || cmd=("$sh")
  quiet "$sh -n" "${cmd[@]}" -n "$H/hook.sh"
done
quiet "fish --no-execute" fish --no-execute "$H/hook.fish"
quiet "rc -n" rc -n "$H/hook.rc"
# tcsh evaluates the hook with its lines joined by blanks: the file and the
# joined text must both parse.
quiet "tcsh -n" tcsh -f -n "$H/hook.tcsh"
quiet "tcsh -n, lines joined" tcsh -f -n -c "$(tr '\n' ' ' <"$H/hook.tcsh")"
quiet "elvish -compileonly" elvish -compileonly "$H/hook.elv"
# xonsh's own compiler reads the hook as xonsh does, without running it.
quiet "xonsh compilex" env F="$H/hook.xsh" xonsh --no-rc -c '_ = compilex(open($F).read(), filename=$F)'
quiet "nu-check" env F="$H/hook.nu" "$nu" -n -c 'nu-check --debug $env.F | ignore'
# es and pwsh are not in Debian's archive: checked where they are installed.
# PowerShell's parser reads the hook without running it, and sees all its
# code: text in a here-string, which it takes for a string, would be code
# that it never reads.
if find_shell es; then quiet "es -n" "$shell_exe" -n "$H/hook.es"; else
  echo "SKIP es -n: $why_absent"
fi
# dir.ps1 is dir's body, which the hook gets from fenk on dir's first call.
if find_shell pwsh; then
  for f in hook.ps1 dir.ps1; do
    quiet "pwsh parser, $f" env F="$H/$f" "$shell_exe" -NoProfile -NonInteractive -Command \
      '$e = $null; $t = $null; $null = [Management.Automation.Language.Parser]::ParseFile($env:F, [ref]$t, [ref]$e)
      $e | ForEach-Object { "line $($_.Extent.StartLineNumber): $($_.Message)" }
      $t | Where-Object Kind -in HereStringLiteral, HereStringExpandable |
        ForEach-Object { "line $($_.Extent.StartLineNumber): a here-string, unread by the parser" }'
  done
elif [ $? -eq 2 ] && [ "${CI:-}" = true ]; then
  fail "pwsh parser" "pwsh is missing"
else
  echo "SKIP pwsh parser: $why_absent"
fi

# No source file holds a raw control byte but tab and line feed: printed by
# cat, fenk hook, git diff or a pager, such a byte drives the terminal. A
# control is written as an escape of the file's language, or asked of fenk.
# The tracked files of a git checkout, else every file of the source tree's
# parts below; a file that must hold controls is named here with the reason:
#   fuzz/corpus/  the fuzz targets' seed inputs, controls made on purpose
controls='[\x00-\x08\x0b-\x1f\x7f]|\xc2[\x80-\x9f]'
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git -C "$SRC" ls-files -z)
else
  mapfile -d '' files < <(cd "$SRC" && find src tests pkg tools completions main.cpp bench fuzz \
    doc README.md CMakeLists.txt Makefile CHANGELOG.md -type f -print0 2>/dev/null)
fi
read=()
for f in "${files[@]}"; do
  case $f in fuzz/corpus/*) ;; *) read+=("$f") ;; esac
done
# One grep names the files that hold one; then each is looked into.
mapfile -d '' found < <(cd "$SRC" && LC_ALL=C grep -laPZ "$controls" -- "${read[@]}")
raw=()
for f in "${found[@]}"; do
  # Line numbers alone: the lines themselves would reach the terminal.
  lines=$(cd "$SRC" && LC_ALL=C grep -naP "$controls" -- "$f" | cut -d: -f1 | head -n 5 | tr '\n' ' ')
  [ -z "$lines" ] || raw+=("$f (lines $lines)")
done
if [ ${#files[@]} -gt 50 ] && [ ${#raw[@]} -eq 0 ]; then ok; else
  fail "raw control bytes" "${#files[@]} files read; in ${raw[*]:-none}"
fi

finish
