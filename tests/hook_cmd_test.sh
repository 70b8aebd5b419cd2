#!/usr/bin/env bash
# The hook command: each accepted shell name prints its script from src/hooks
# byte for byte; any other name is refused with the fatal error; a directory
# named hook is browsed instead; run by a hook's dir, it says how to get
# the hook instead of printing it.
. "$(dirname "$0")/lib.sh"
H=$SRC/src/hooks
mkdir -p "$T/cwd"
fake_fzf "$T/fz"

# run DIR CMD...: CMD (fenk and its arguments) in DIR; sets st, leaves
# $T/out and $T/err.
run() {
  local dir=$1
  shift
  (cd "$dir" && PATH="$T/fz/bin:$PATH" FAKE_FZF_DIR="$T/fz" "$@" \
    </dev/null >"$T/out" 2>"$T/err")
  st=$?
}

# Each row: the words after "hook" (none: the sh hook), the file printed.
accepted=("sh|hook.sh" "fish|hook.fish" "es|hook.es" "rc|hook.rc"
  "pwsh|hook.ps1" "tcsh|hook.tcsh" "elvish|hook.elv"
  "xonsh|hook.xsh" "nu|hook.nu" "|hook.sh" "sh extra words|hook.sh")
for row in "${accepted[@]}"; do
  read -ra words <<<"${row%|*}"
  file=${row#*|}
  run "$T/cwd" "$FENK" hook "${words[@]}"
  name="hook ${words[*]}"
  check_eq "$name: status" 0 "$st"
  if cmp -s "$H/$file" "$T/out"; then ok; else fail "$name" "output differs from $file"; fi
  check_file "$name: standard error" "" "$T/err"
done

# Run by a hook's dir, which sets one of these for fenk, the hook command
# prints no script, which dir would take for the directory to enter: one
# line on standard error says how to get the hook, and the output is what
# that hook reads as nothing chosen (for tcsh's hook, in a session of its
# own with no terminal, as there). Each row: the variable, that output.
told="dir hook: the hook is printed by fenk hook SHELL, to evaluate in the shell's start-up file"
for row in "_FENK_HOOK=1|" "_FENK_MARK=1|"$'\n.' "_FENK_TCSH=/h|set _fenk_r"$'\n'; do
  for words in "" fish "pwsh extra words"; do
    read -ra words <<<"$words"
    name="${row%%|*} hook ${words[*]}"
    run "$T/cwd" setsid -w env "${row%%|*}" "$FENK" hook "${words[@]}"
    check_eq "$name: status" 0 "$st"
    check_file "$name: standard output" "${row#*|}" "$T/out"
    check_file "$name: standard error" "$told"$'\n' "$T/err"
  done
done

# A refused name: the fatal error, then one line that lists the names fenk
# knows, which are the single names of the rows above, each once. The name
# is shown with its controls as signs: nothing in it reaches the terminal
# raw, and its line feeds start no line.
known=$(for row in "${accepted[@]}"; do
  read -ra words <<<"${row%|*}"
  [ ${#words[@]} -ne 1 ] || echo "${words[0]}"
done | sort -u)
listed='^known shells: (.*) \(sh serves bash, zsh and the other POSIX shells\)$'
# Each pair: a refused name, and that name as the message shows it.
refused=(bash bash zsh zsh ps1 ps1 Fish Fish "" ""
  $'x\e]0;T\a' 'x␛]0;T␇'
  $'a\nb\x7f\xc2\x9b31m\xc2\xa0\r' 'a␊b␡␦31m'$'\xc2\xa0''␍')
for ((i = 0; i < ${#refused[@]}; i += 2)); do
  shell=${refused[i]}
  name="hook $(printf %q "$shell")"
  run "$T/cwd" "$FENK" hook "$shell"
  check_eq "$name: status" 2 "$st"
  check_file "$name: standard output" "" "$T/out"
  # Its lines, as head, wc -l and sed -n 2p see them (the text after the
  # last line feed is a line to head and sed, not to wc).
  slurp "$T/err" || fail "$name: standard error" "holds a NUL byte"
  mapfile -t err <<<"${REPLY%$'\n'}"
  nl=${REPLY//[!$'\n']/}
  check_eq "$name: first line of standard error" \
    "panic: I don't know about ${refused[i + 1]}" "${err[0]}"
  check_eq "$name: lines of standard error" 2 "${#nl}"
  no_controls "$name: standard error" "$T/err"
  if [[ ${err[1]-} =~ $listed ]]; then
    check_eq "$name: the names listed" "$known" "$(sed 's/, /\n/g' <<<"${BASH_REMATCH[1]}" | sort)"
  else
    fail "$name: second line" "${err[1]-}"
  fi
done

# A directory named hook, or a link to one, in the working directory is
# browsed: fzf gets its subdirectory, under the link's path for the link.
mkdir -p "$T/d/hook/sub" "$T/l" "$T/target/sub"
ln -s "$T/target" "$T/l/hook"
for dir in "$T/d" "$T/l"; do
  printf '%s\n' "$dir/hook/sub" >"$T/fz/out"
  run "$dir" "$FENK" hook sh
  check_eq "directory $dir/hook: status" 0 "$st"
  check_file "directory $dir/hook: fzf got its subdirectory" "$dir/hook/sub" "$T/fz/input"
  check_file "directory $dir/hook: the pick is printed" "$dir/hook/sub" "$T/out"
done

finish
