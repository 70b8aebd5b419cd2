#!/usr/bin/env bash
# Usage: hook_scripts.sh SHELL
# For a shell whose start-up file holds the README's setup line: a script,
# run in each way that shell runs one, gets the shell's own dir (what it
# writes is what it writes without the setup line, and it stays where it
# was); then the real shell, interactive in tmux with the real fzf, reads
# that start-up file: a function of the user's defined there after the
# setup line gets what the README says, the scripts run from the prompt
# (where the shell runs them in itself) get the shell's own dir, and dir
# typed at the prompt then jumps. The list has one entry, which fzf's -1
# picks without asking: a dir that jumps where it should not does so
# unseen, as a user's script would.
sh=${1:?usage: hook_scripts.sh SHELL}
. "$(dirname "$0")/lib.sh"
require tmux fzf
require_shell "$sh"
use_tmux

W=$T/w
mkdir -p "$T/bin" "$T/home/.config/fenk" "$W/alpha" "$W/beta" "$W/gamma/in"
ln -s "$FENK" "$T/bin/fenk"
: >"$W/alpha/only-file"
printf 'beta|%s\n' "$W/beta" >"$T/home/.config/fenk/list"
PROMPT='ready$'
base_env=(env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" TERM=screen LANG=C.UTF-8)

# The shell's row (tests/shells.sh): its start-up file, the user's function
# proj there, the script and the ways to run it. The start-up file holds the
# setup line, proj, and the lines that set the prompt "ready$ " (set last,
# so that the hook cannot rely on it).
. "$(dirname "$0")/shells.sh"
shell_row "$sh" || { echo "no row for shell $sh" >&2; exit 2; }
[ ${#script_runs[@]} -gt 0 ] || { echo "no scripts in the row of shell $sh" >&2; exit 2; }
rc=$rcfile start=("${rc_start[@]}") pwdrec=$pwd_line runs=("${script_runs[@]}")
rc_lines=("$setup" "$proj" "${tty_prompt[@]}")
mkdir -p "$T/home/$(dirname "$rc")"
printf '%s\n' "${script[@]}" >"$T/s.$ext"
# shellcheck disable=SC2059
[ -z "$outer" ] || printf "$outer\n" "$T/s.$ext" >"$T/s.$ext.outer"
# shellcheck disable=SC2059
[ -z "${outer2:-}" ] || printf "$outer2\n" "$T/s.$ext" >"$T/s.$ext.outer2"

# run_script COMMAND: runs the script by COMMAND from $W, its output into
# $T/out (errors too), its last directory into $T/script.pwd.
run_script() {
  local line
  : >"$T/script.pwd"
  # shellcheck disable=SC2059
  printf -v line "$1" "$T/s.$ext"
  (cd "$W" && "${base_env[@]}" bash -c "$line" </dev/null >"$T/out" 2>&1)
}

# Scripts: the same output as without the setup line, in $W/alpha still.
for r in "${runs[@]}"; do
  label=${r%%|*} cmd=${r#*|}
  : >"$T/home/$rc"
  run_script "$cmd"
  slurp "$T/out"
  want=$REPLY
  if [[ $want == *only-file* ]]; then ok; else fail "$sh, $label: without the hook" "no listing: $want"; fi
  printf '%s\n' "${rc_lines[@]}" >"$T/home/$rc"
  run_script "$cmd"
  check_file "$sh, $label: the shell's own dir" "$want" "$T/out"
  check_file "$sh, $label: stays" "$W/alpha"$'\n' "$T/script.pwd"
done

# Interactive, in tmux: the shell reads the start-up file.
screen=sh
at_prompt() { cursor_line_is sh "$PROMPT"; }
# type_line NAME TEXT: at the prompt, clears tmux's screen, types TEXT and
# Enter, and waits for the prompt to come back.
type_line() {
  wait_until "$1" at_prompt || return
  type_keys -R sh "$2" Enter && wait_until "$1" at_prompt
}
# in_dir NAME DIR: the shell's working directory is DIR (each time written
# to a file of its own).
pwds=0
in_dir() {
  local f=$T/pwd.$((pwds += 1)) line
  # shellcheck disable=SC2059
  printf -v line "$pwdrec" "$f"
  type_line "$1" "$line" && wait_until "$1" test -s "$f" &&
    check_file "$1: working directory" "$2"$'\n' "$f"
}
printf '%s\n' "${rc_lines[@]}" >"$T/home/$rc"
tm new-session -d -s sh -x 150 -y 40 -c "$W" "${base_env[@]}" "${start[@]}"

# The user's function: it jumps where dir at the prompt would (fzf offers
# gamma's one subdirectory), or, in PowerShell, lists gamma as
# Get-ChildItem does.
type_line "$sh: proj" proj
if [ "$proj_jumps" = yes ]; then
  in_dir "$sh: proj" "$W/gamma/in"
  type_line "$sh: proj: back" "cd $W"
else
  if screen_shows sh ' in$'; then ok; else fail "$sh: proj" "no listing: $(tm capture-pane -p -t sh)"; fi
  in_dir "$sh: proj" "$W"
fi

# Scripts run in the shell itself, from the prompt: the shell's own dir.
for f in "${at_prompt_runs[@]}"; do
  # shellcheck disable=SC2059
  printf -v line "$f" "$T/s.$ext"
  : >"$T/script.pwd"
  type_line "$sh: $line" "$line" && wait_until "$sh: $line" test -s "$T/script.pwd"
  check_file "$sh: $line: stays" "$W/alpha"$'\n' "$T/script.pwd"
  if screen_shows sh '^files here: 1$'; then ok; else
    fail "$sh: $line" "not the shell's dir: $(tm capture-pane -p -t sh)"
  fi
  type_line "$sh: $line: back" "cd $W"
done

# dir at the prompt is the hook's: it jumps to the list's one entry.
type_line "$sh: dir" dir
in_dir "$sh: dir" "$W/beta"

tm kill-session -t sh
finish
