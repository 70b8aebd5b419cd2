#!/usr/bin/env bash
# Interactive shells in tmux that have evaluated the hook, with the real fzf:
# for each shell, typing dir opens fzf on the list file, a query and Enter
# pick an entry and the shell is then in that directory (the short form d
# too, where the shell has it); Escape leaves fzf and the shell answers
# again; dir cfg opens the list file in EDITOR.
. "$(dirname "$0")/lib.sh"
require tmux fzf

use_tmux

mkdir -p "$T/bin" "$T/home/.config/fenk" "$T/w/alpha one" "$T/w/beta" "$T/w/gamma"
ln -s "$FENK" "$T/bin/fenk"
LIST=$T/home/.config/fenk/list
printf '%s\n' "alpha|$T/w/alpha one" "beta|$T/w/beta" "gamma|$T/w/gamma" >"$LIST"
# The editor records its arguments, one per line, and succeeds.
cat >"$T/bin/edrec" <<SH
#!/bin/sh
for a; do printf '%s\n' "\$a"; done >$T/edargs.tmp && mv $T/edargs.tmp $T/edargs
SH
chmod 755 "$T/bin/edrec"

# Every shell starts in a clean environment, in $T/w, with the prompt
# "ready$ " and nothing else on its line.
PROMPT='ready$'
base_env=(env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" TERM=screen
  LANG=C.UTF-8 EDITOR=edrec)

# One row per shell. What a row sets:
#   start   the command that starts the shell interactively with that prompt
#   setup   the README's setup line
#   pwdrec  a line that writes the working directory and a line feed into
#           $T/pwd
#   shorts  the short forms that pick as dir does
# A shell this machine cannot have is skipped with the reason; any other
# missing shell is a missing dependency, as for require.
row() {
  find_shell "$1" || {
    if [ $? -eq 2 ] && [ "${CI:-}" = true ]; then fail "$1" "the shell is missing"; else
      echo "SKIP $1: $why_absent"
    fi
    return 1
  }
  exe=$shell_exe
  setup='eval "$(fenk hook sh)"' pwdrec="pwd >$T/pwd" shorts=(d)
  case $1 in
    bash) start=("${base_env[@]}" PS1='ready$ ' "$exe" --norc --noprofile -i) ;;
    zsh) start=("${base_env[@]}" PS1='ready$ ' "$exe" -f -i) ;;
    fish)
      start=("${base_env[@]}" "$exe" --no-config -i
        -C 'function fish_prompt; printf "ready\$ "; end')
      setup='fenk hook fish | source' ;;
    rc)
      start=("${base_env[@]}" 'prompt=ready$ ' "$exe" -i)
      setup='eval ``(){fenk hook rc}' shorts=() ;;
    es)
      start=("${base_env[@]}" 'prompt=ready$ ' "$exe" -i)
      setup="eval \`\` '' {fenk hook es}" shorts=() ;;
    pwsh)
      # PSReadLine's predictions would write into the line.
      start=("${base_env[@]}" "$exe" -NoProfile -NoLogo -NoExit -Command
        'function prompt { "ready$ " }; Set-PSReadLineOption -PredictionSource None')
      setup='fenk hook pwsh | Out-String | Invoke-Expression'
      pwdrec="\$PWD.Path >$T/pwd" ;;
    tcsh)
      # Without -f: Debian's system start-up file runs first, as for a user.
      echo "set prompt = 'ready$ '" >"$T/home/.tcshrc"
      start=("${base_env[@]}" "$exe" -i)
      setup='eval "`fenk hook tcsh`"' ;;
    elvish)
      printf '%s\n' "set edit:prompt = { put 'ready$ ' }" 'set edit:rprompt = { }' \
        >"$T/elvish.rc"
      start=("${base_env[@]}" "$exe" -rc "$T/elvish.rc")
      setup='eval (fenk hook elvish | slurp)' ;;
    xonsh)
      # A bare dir at the prompt runs the command, not Python's dir.
      start=("${base_env[@]}" "$exe" --no-rc -i -D 'PROMPT=ready$ ')
      setup='execx($(fenk hook xonsh))' ;;
    nu)
      # The README's lines in env.nu and config.nu; the setup line typed is
      # config.nu's again.
      mkdir -p "$T/home/.config/nushell"
      echo 'fenk hook nu | save -f ($nu.default-config-dir | path join fenk.nu)' \
        >"$T/home/.config/nushell/env.nu"
      printf '%s\n' '$env.config.show_banner = false' \
        "\$env.PROMPT_COMMAND = {|| 'ready\$ ' }" "\$env.PROMPT_INDICATOR = ''" \
        "\$env.PROMPT_COMMAND_RIGHT = ''" \
        'source ($nu.default-config-dir | path join fenk.nu)' >"$T/home/.config/nushell/config.nu"
      start=("${base_env[@]}" XDG_CONFIG_HOME="$T/home/.config" "$exe")
      setup='source ($nu.default-config-dir | path join fenk.nu)'
      pwdrec="\$\"(pwd)\\n\" | save -f $T/pwd" ;;
  esac
}

# Every shell runs in the tmux session "sh"; a wait that times out shows it.
screen=sh
# at_prompt: the line that holds the cursor is the prompt alone: the shell
# waits for a command.
at_prompt() {
  local y
  y=$(tm display -p -t sh '#{cursor_y}') || return
  [ "$(tm capture-pane -p -t sh -S "$y" -E "$y")" = "$PROMPT" ]
}
# type_line NAME TEXT: at the prompt, clears the screen (tmux's own, which
# the shell does not see, so that no earlier prompt is left on it), types
# TEXT and Enter.
type_line() {
  wait_until "$1" at_prompt || return
  tm send-keys -R -t sh && tm send-keys -t sh -l "$2" && tm send-keys -t sh Enter
}
# run_line NAME TEXT: types TEXT and waits for the prompt to come back.
run_line() { type_line "$@" && wait_until "$1" at_prompt; }
# in_dir NAME DIR: the shell answers, and its working directory is DIR.
in_dir() {
  rm -f "$T/pwd"
  run_line "$1" "$pwdrec" && wait_until "$1" test -s "$T/pwd" &&
    check_file "$1: working directory" "$2"$'\n' "$T/pwd"
}
# open_fzf NAME COMMAND: types COMMAND; fzf shows the list.
open_fzf() { type_line "$1" "$2" && wait_until "$1" screen_shows sh '3/3'; }

# ONLY="SHELL..." runs those rows alone.
for sh in ${ONLY:-bash zsh fish rc es pwsh tcsh elvish xonsh nu}; do
  row "$sh" || continue
  tm new-session -d -s sh -x 120 -y 30 -c "$T/w" "${start[@]}"
  if run_line "$sh: setup" "$setup"; then
    # A query and Enter pick an entry: the shell is in its directory. dir
    # picks the one whose path has a blank, d another.
    for cmd in dir "${shorts[@]}"; do
      if [ "$cmd" = dir ]; then query=alp want="$T/w/alpha one"; else query=bet want=$T/w/beta; fi
      open_fzf "$sh: $cmd" "$cmd" || break
      tm send-keys -t sh -l "$query"
      wait_until "$sh: $cmd" screen_shows sh '1/3' && tm send-keys -t sh Enter
      in_dir "$sh: $cmd, pick by a query" "$want"
      run_line "$sh: back" "cd $T/w"
    done
    # Escape leaves fzf without a pick: the shell answers, where it was.
    if open_fzf "$sh: dir, Escape" dir; then
      tm send-keys -t sh Escape
      in_dir "$sh: dir, Escape" "$T/w"
    fi
    # cfg: the editor gets the list file.
    rm -f "$T/edargs"
    run_line "$sh: dir cfg" "dir cfg" &&
      wait_until "$sh: dir cfg" test -e "$T/edargs" &&
      check_file "$sh: dir cfg: the editor's arguments" "$LIST"$'\n' "$T/edargs"
    in_dir "$sh: dir cfg" "$T/w"
  fi
  tm kill-session -t sh
done

finish
