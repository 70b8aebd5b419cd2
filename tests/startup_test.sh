#!/usr/bin/env bash
# What the README and the man page tell users of the POSIX shells other than
# bash and zsh, and of pipelines, tried in the real shells: an interactive
# shell started with the start-up files they give has dir, the hook's
# function, in place of coreutils' program; without them it has the
# program; and `some-command | dir` changes the directory only in the
# shells that run the last part of a pipeline themselves.
. "$(dirname "$0")/lib.sh"
require dash ksh mksh yash busybox posh bash zsh fish
mkdir -p "$T/bin" "$T/w" "$T/target"
ln -s "$FENK" "$T/bin/fenk"

# The start-up lines as the README and the man page give them (man_test.sh
# checks that both show them), the setup lines from the shells' rows.
# ~/.profile first puts fenk on PATH, where a user has it installed: a login
# shell's /etc/profile sets PATH anew.
. "$SRC/tests/shells.sh"
shell_row fish && fish_line=$setup
shell_row dash && setup_line=$setup
env_line='export ENV="$HOME/.shrc"'
posh_line='case $- in *i*) eval "$(fenk hook sh)" ;; esac'
path_line="PATH=$T/bin:\$PATH"
mkdir -p "$T/env" "$T/yash" "$T/posh" "$T/none"
printf '%s\n' "$path_line" "$env_line" >"$T/env/.profile"
printf '%s\n' "$setup_line" >"$T/env/.shrc"
printf '%s\n' "$setup_line" >"$T/yash/.yashrc"
printf '%s\n' "$path_line" "$posh_line" >"$T/posh/.profile"

# An interactive shell, fed `command -v dir` on standard input: it names a
# function by its name and a program by its path.
program=$(PATH=/usr/bin:/bin command -v dir)
cases=(
  # shell and options       home   dir is
  "dash -l -i"              env    dir
  "ksh -l -i"               env    dir
  "mksh -l -i"              env    dir
  "busybox sh -l -i"        env    dir
  "yash -i"                 yash   dir
  "posh -l -i"              posh   dir
  "dash -l -i"              none   "$program"
  "posh -i"                 posh   "$program"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  read -ra cmd <<<"${cases[i]}"
  rm -f "$T/out"
  echo "command -v dir >$T/out" |
    env -i HOME="$T/${cases[i + 1]}" PATH="$T/bin:/usr/bin:/bin" TERM=dumb "${cmd[@]}" >/dev/null 2>&1
  check_eq "${cases[i]}, ${cases[i + 1]}: dir is" "${cases[i + 2]}" "$(cat "$T/out" 2>/dev/null)"
done

# `some-command | dir` with a list of one entry, which the stand-in fzf
# picks: the directory changes only where the shell itself runs dir.
fake_fzf "$T/fz"
echo t >"$T/fz/out"
export FAKE_FZF_DIR=$T/fz
pipe="printf 't|%s\\n' $T/target | dir >/dev/null; pwd >$T/pwd"
for c in bash:no dash:no mksh:no yash:no busybox:no posh:no zsh:yes ksh:yes fish:yes; do
  sh=${c%:*}
  case $sh in
    fish) run=(fish --no-config -i -c "$fish_line; $pipe") ;;
    busybox) run=(busybox sh -c "$setup_line; $pipe") ;;
    zsh) run=(zsh -f -c "$setup_line; $pipe") ;;
    *) run=("$sh" -c "$setup_line; $pipe") ;;
  esac
  rm -f "$T/pwd"
  (cd "$T/w" && env -i HOME="$T/none" PATH="$T/bin:$T/fz/bin:/usr/bin:/bin" FAKE_FZF_DIR="$T/fz" \
    "${run[@]}" >/dev/null 2>"$T/err")
  [ "${c#*:}" = yes ] && want=$T/target || want=$T/w
  got=$(cat "$T/pwd" 2>/dev/null)
  check_eq "$sh: some-command | dir, changes the directory: ${c#*:}" "$want" "$got"
  [ "$got" = "$want" ] || echo "$sh: its standard error: $(cat -v "$T/err")" >&2
done

finish
