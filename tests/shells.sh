#!/usr/bin/env bash
# shellcheck disable=SC2016,SC2034 # other shells' code; facts the tables read
# The shells that the hooks serve, one row each: a function row_NAME below,
# which sets that shell's facts, all that any test needs of it. Read by the
# hook tables (hook_in_shell.sh, hook_tmux.sh, hook_scripts.sh), by
# man_test.sh (the README's and the man page's setup lines against these),
# by bench/hooks, and by tests/CMakeLists.txt, which runs this file to list
# the rows: `bash tests/shells.sh` prints one line per row, its name and the
# tables it is in (in, tmux, scripts, and check for make check).
#
# A row is a function so that its facts may name what the caller has set:
# $shell_exe (the shell's path, found by lib.sh's find_shell), $T (the
# scratch directory), $W ($T/w, where each case starts) and $SRC.
#
# The facts (each set to its default first, so a row sets only what differs):
#
# Where it is (lib.sh's find_shell):
#   exe_find     a command (bash) that prints the shell's absolute path, or
#                nothing where it is not installed (empty: its name on PATH)
#   absent_why   a command (bash) that prints why this machine cannot have
#                the shell, where it cannot: its tests are then skipped
#                with that reason (empty, or printing nothing: a shell not
#                installed is a missing dependency, which fails in CI)
#
# What the README says:
#   label        the shell's name in the README's table of setup lines and
#                above its line in the man page (empty: neither has a line
#                of its own for it)
#   rcfile       its start-up file, under the home
#   setup        its setup line
#   setup_pre    a line of another start-up file, read before rcfile, that
#                setup needs (nushell's env.nu), and setup_pre_file that file
#                under the home
#   check        yes where make check runs the row in the hook table
#
# Run non-interactively (hook_in_shell.sh), a script file per run:
#   run          the shell (by its absolute path) and its arguments, before
#                the script file
#   ext          the script file's extension
#   by_text      yes where run takes the script's text, not its file
#   prompt_line  a line that makes the script stand for the shell at its
#                prompt, first in every script
#   strict_args  arguments added to run for the strict pass
#   strict_line  a line run before setup in the strict pass
#                (no strict pass when both are empty)
#   rec_pre, rec_post   run a command and write its status into $T/st and
#                the working directory into $T/pwd: rec_pre CMD rec_post
#   warned       an ERE of the warnings that the shell writes, under the
#                strict pass's options, about what a function does: never
#                on standard error (none when empty)
#   cd_fail_st   the status when the change of directory fails: "not 0", or
#                "any" where a function's failure has no status to read
#   more_entries entries of the list file for this shell alone
#   predefine    lines that define a dir of the user's own before the hook
#                (an alias, a function), each tried in a run of its own
#   piped        printf formats of the lines that give dir a list file on
#                standard input: a redirection and the shell's pipeline
#   piped_stays  those of them in which dir runs in a child of the shell,
#                which cannot change the shell's directory: dir must not
#                claim a change there
#   cdpath_line  a line that makes the shell look up relative directories
#                in $T/cdp (CDPATH in the environment does that for the rest)
#   chdir_hook   a line that sets the shell's own handler of a change of
#                directory to write "hooked: " and the new directory, and a
#                line feed (none when empty)
#
# What dir does there:
#   switch       printf format of the message on a change of directory
#   stack_sep, stack_end   where the shell's pushd writes the directory
#                stack: printf formats of the separator between its entries
#                and of what ends it (none when empty); stack_tty_only yes
#                where it writes it only when interactive
#   idle         what "nothing chosen" writes (UPTIME stands for what the
#                stand-in uptime writes), and idle_st its status (UP stands
#                for uptime's status)
#   empty2       the editor's record after status 2 with an empty output
#                ("none": no editor), and empty2_st its status (ED stands
#                for the editor's status)
#   shorts       the short forms: aliases (d, d. and d..), abbr (fish's
#                abbreviations), d (d alone), or none
#   refuses      a pattern of the paths that the shell cannot enter: dir
#                stays, with an error (none when empty)
#   charset_refuses  yes where the shell cannot hold a name that is not
#                valid UTF-8: dir refuses it
#   dirhook      a line that sets the shell's own hook on a change of
#                directory to write "hooked: OLD -> NEW" and a line feed
#                (none when empty)
#   pwd_line     printf format of a line that writes the working directory
#                and a line feed into the file %s
#
# Interactive, in tmux, with the prompt "ready$ " and nothing else on its
# line (hook_tmux.sh, hook_scripts.sh):
#   tty          the command, after a clean environment, that starts the
#                shell interactively with that prompt and no start-up file
#                of the user's
#   tty_prompt   the lines that set that prompt (and keep the shell from
#                writing a title or predictions of its own), and tty_rc
#                the file under the home that tty reads them from (none when
#                empty: tty sets the prompt itself)
#   first        a line typed before the setup line, where the shell takes
#                its prompt from nowhere else
#   export       printf format of a line that sets the environment variable
#                %1$s to %2$s
#   stdin        the lines that give dir the list file %s on standard input
#                (printf formats): those the README names for this shell,
#                and a pipe
#   child        those of them in which the shell runs dir in a child
#                process, which cannot change the shell's directory
#   nofinder     those of them in which dir starts no finder, as the finder
#                could not read the terminal there: it says so and stays
#   pwdnow       printf format of what the shell itself writes after a
#                pipeline that changed its directory, else empty
#   jobs         an ERE of the job lines that the shell itself may write for
#                a pipeline, else empty
#
# Where a script reads the start-up file too (hook_scripts.sh; a row is in
# that table where script_runs is set):
#   rc_start     the command that starts the shell interactively, reading
#                rcfile
#   proj         a function (or alias) of the user's, proj, that runs
#                "dir $W/gamma", defined in rcfile after the setup line
#   script       a script's lines: it goes to $W/alpha, uses dir as the
#                shell's own command there, and writes the working directory
#                into $T/script.pwd
#   script_runs  "LABEL|COMMAND" for each way a script is run, COMMAND a bash
#                line with %s for the script's path (in %s.outer, a script
#                that runs it, where one is needed)
#   outer, outer2   printf formats of the line of such an outer script
#   proj_jumps   yes where proj, run at the prompt, jumps as dir there does
#   at_prompt_runs  printf formats of lines typed at the prompt that run the
#                script %s in the shell itself: it still gets the shell's dir
#
# Every path written into a script here is made of characters that need no
# quoting in any of these shells.
#
# Adding a shell: a row_NAME function below; tests/CMakeLists.txt makes its
# tests from it.

# shell_rows: the names of the rows, one a line, in the order written.
shell_rows() { sed -n 's/^row_\([a-z0-9]*\)() {$/\1/p' "${BASH_SOURCE[0]}"; }

# shell_row NAME: sets the facts of NAME's row; fails where there is none.
# Where no shell was looked for, $shell_exe is empty; $W is $T/w.
shell_row() {
  declare -F "row_$1" >/dev/null || return 1
  shell_exe=${shell_exe-} W=${W-${T-}/w}
  exe_find='' absent_why=''
  label='' rcfile='' setup='eval "$(fenk hook sh)"' setup_pre='' setup_pre_file='' check=''
  ext=sh by_text='' prompt_line='' strict_args=() strict_line=''
  rec_pre='' rec_post="; s=\$?; pwd >$T/pwd; echo \$s >$T/st"
  warned='' cd_fail_st='not 0' more_entries=()
  predefine=("alias dir='echo aliased'" "dir() { echo old; }")
  piped=('dir <%s' 'cat %s | dir') piped_stays=('cat %s | dir')
  cdpath_line='' chdir_hook=''
  switch='Switching to %s... \n' stack_sep='' stack_end='' stack_tty_only=''
  idle='' idle_st=0 empty2=none empty2_st=0 shorts=aliases refuses='' charset_refuses=''
  dirhook='' pwd_line='pwd >%s'
  tty=() tty_prompt=() tty_rc='' first='' export="export %s='%s'"
  stdin=('dir <%s') child=() nofinder=() pwdnow='' jobs=''
  rc_start=() proj='' script=() script_runs=() outer='' outer2='' proj_jumps='' at_prompt_runs=()
  "row_$1"
}

# The POSIX shells that run the last command of a pipeline in a subshell:
# dir there cannot change the shell's directory. posix_pipe_child adds the
# pipe to the forms in tmux, where it runs in a child.
posix_pipe_child() { stdin+=('cat %s | dir') child+=('cat %s | dir'); }

row_bash() {
  # bash expands aliases only where it is interactive: -O expand_aliases
  # stands in for that.
  label=bash rcfile=.bashrc check=yes
  run=("$shell_exe" --norc --noprofile -O expand_aliases)
  strict_line='set -euo pipefail' stack_sep=' ' stack_end='\n'
  tty=(PS1='ready$ ' "$shell_exe" --norc --noprofile -i)
  posix_pipe_child
}

row_dash() {
  run=("$shell_exe") strict_line='set -eu'
  tty=(PS1='ready$ ' "$shell_exe" -i)
  posix_pipe_child
}

row_zsh() {
  # zsh and ksh run the last command of a pipeline in the shell itself.
  # Careful users turn on the warnings of globals that a function creates
  # or sets. pushd writes the stack only where zsh is interactive.
  label=zsh rcfile=.zshrc
  run=("$shell_exe" -f)
  strict_line='setopt err_exit no_unset pipe_fail warn_create_global warn_nested_var'
  warned='created globally|set in enclosing scope' piped_stays=()
  dirhook='chpwd() { print -r -- "hooked: $OLDPWD -> $PWD"; }'
  stack_sep=' ' stack_end='\n' stack_tty_only=yes
  tty=(PS1='ready$ ' "$shell_exe" -f -i)
  stdin+=('cat %s | dir') pwdnow='(pwd now: %s)\n'
}

row_mksh() {
  # As root mksh sets its own prompt: its start-up file, ~/.mkshrc, sets
  # this one.
  run=("$shell_exe") strict_line='set -eu'
  tty=("$shell_exe" -i) tty_prompt=("PS1='ready\$ '") tty_rc=.mkshrc
  posix_pipe_child
}

row_posh() {
  # posh has no aliases, and as root, reading no start-up file, a prompt of
  # its own.
  run=("$shell_exe") strict_line='set -eu' shorts=none predefine=("dir() { echo old; }")
  tty=("$shell_exe" -i) first="PS1='ready\$ '"
  posix_pipe_child
}

row_yash() {
  # Without a start-up file yash sets its own prompt: ~/.yashrc sets this
  # one.
  run=("$shell_exe") strict_line='set -eu' charset_refuses=yes
  dirhook='YASH_AFTER_CD=('\''printf "hooked: %s -> %s\n" "$OLDPWD" "$PWD"'\'')'
  tty=("$shell_exe" -i) tty_prompt=("PS1='ready\$ '") tty_rc=.yashrc
  posix_pipe_child
}

row_ksh() {
  # ksh runs the last command of a pipeline in the shell itself, but an
  # interactive ksh gives the terminal to cat, not to the shell that runs
  # dir.
  run=("$shell_exe") strict_line='set -eu' piped_stays=()
  tty=(PS1='ready$ ' "$shell_exe" -i)
  stdin+=('cat %s | dir') nofinder=('cat %s | dir')
}

row_busybox() {
  run=("$shell_exe" sh) strict_line='set -eu'
  tty=(PS1='ready$ ' "$shell_exe" sh -i)
  posix_pipe_child
}

row_fish() {
  # Interactive, as at the prompt: a fish script gets the dir program.
  # fish's own title and prompt would show the working directory as it is.
  label=fish rcfile=.config/fish/config.fish check=yes
  run=("$shell_exe" --no-config -i) ext=fish
  setup='fenk hook fish | source'
  chdir_hook='function _hooked --on-variable PWD; echo "hooked: $PWD"; end'
  rec_post="; set s \$status; pwd >$T/pwd; echo \$s >$T/st"
  switch='Switching to %s\n' idle='How are we doing @ UPTIME' idle_st=UP
  empty2=$'edrec\n[]\n' empty2_st=ED shorts=abbr piped_stays=()
  predefine=("function dir; echo old; end")
  tty_prompt=('function fish_prompt; printf "ready\$ "; end' 'function fish_title; end')
  tty=("$shell_exe" --no-config -i -C "${tty_prompt[0]}; ${tty_prompt[1]}")
  export="set -gx %s '%s'" stdin=('dir <%s' 'cat %s | dir')
  rc_start=("$shell_exe")
  proj="function proj; dir $W/gamma; end"
  script=("cd $W/alpha" 'dir' "dir $W/alpha" "pwd >$T/script.pwd")
  script_runs=("fish FILE|$shell_exe %s" "fish -c|$shell_exe -c 'source %s'")
  proj_jumps=yes
}

row_rc() {
  label=rc rcfile=.rcrc
  run=("$shell_exe") ext=rc strict_args=(-e)
  setup='eval ``(){fenk hook rc}'
  cdpath_line="cdpath = ('' $T/cdp)"
  # It runs a function with a redirection, as a pipeline, in a child.
  piped_stays=('dir <%s' 'cat %s | dir')
  rec_post="; s = \$status; pwd >$T/pwd; echo \$s >$T/st"
  switch='Switching to %s\n' idle='How are we doing @UPTIME' idle_st=UP
  empty2=$'edrec\n' empty2_st=ED shorts=none
  predefine=("fn dir {echo old}")
  tty=('prompt=ready$ ' "$shell_exe" -i)
  export="%s='%s'" stdin=('dir <%s' 'cat %s | dir') child=('dir <%s' 'cat %s | dir')
}

row_es() {
  # es has no $status: a command's value is its return value, read with
  # <={...}; a failing cd raises an exception instead, caught here as
  # status 1. It has no strict options.
  label=es rcfile=.esrc
  absent_why='echo "es is in no package archive this machine reaches, and is not installed"'
  run=("$shell_exe") ext=es
  setup="eval \`\` '' {fenk hook es}"
  cdpath_line="cdpath = '' $T/cdp"
  # es redirects a command's input in the shell itself, but runs each
  # command of a pipe in a child.
  piped_stays=('cat %s | dir')
  rec_pre="catch @ e rest {echo \$e \$rest >[1=2]; pwd >$T/pwd; echo 1 >$T/st} {let (s = <={"
  rec_post="}) {pwd >$T/pwd; echo \$s >$T/st}}"
  switch='Switching to %s\n' idle='How are we doing @UPTIME' idle_st=UP
  empty2=$'edrec\n' empty2_st=ED shorts=none
  predefine=("fn dir {echo old}")
  tty=('prompt=ready$ ' "$shell_exe" -i)
  export="%s='%s'"
}

row_pwsh() {
  # $? after a function is true unless it threw, whatever went wrong in
  # it: the status is $LASTEXITCODE, the last program's that dir ran (fenk
  # or the editor), and an error that dir writes is seen on standard error.
  # dir is the hook's only where typed at the prompt: a case's lines run
  # as the text of -Command, as typed (a script run by -File gets
  # Get-ChildItem).
  label=PowerShell rcfile=.config/powershell/Microsoft.PowerShell_profile.ps1 check=yes
  # tools/deps installs it as a dotnet tool, where PATH may not lead.
  exe_find='command -v pwsh || { [ -x ~/.dotnet/tools/pwsh ] && echo ~/.dotnet/tools/pwsh; }'
  absent_why='command -v dotnet >/dev/null ||
    echo "pwsh installs as a dotnet tool, and dotnet is not on this machine"'
  run=("$shell_exe" -NoLogo -NoProfile -NonInteractive -Command) ext=ps1 by_text=yes
  setup='. ([scriptblock]::Create((fenk hook pwsh) -join "`n"))'
  chdir_hook='$ExecutionContext.SessionState.InvokeCommand.LocationChangedAction = { Write-Host "hooked: $($args[1].NewPath.Path)" }'
  strict_line='Set-StrictMode -Version Latest; $ErrorActionPreference = "Stop"; $PSNativeCommandUseErrorActionPreference = $true'
  rec_post="; \$s = \$LASTEXITCODE; (Get-Location).Path | Out-File -LiteralPath $T/pwd; \$s | Out-File -LiteralPath $T/st"
  switch='' shorts=d empty2=$'edrec\n' empty2_st=ED refuses='*\\*' cd_fail_st=any
  piped=('Get-Content -LiteralPath %s | dir') piped_stays=() charset_refuses=yes
  predefine=("Set-Alias -Name dir -Value Get-Date -Option AllScope"
    "function dir { 'old' }")
  # PowerShell takes "\" for "/": the quotes once more without one. A
  # carriage return would end a line of a program's output as PowerShell
  # reads it.
  more_entries=("quotes-only|$T/w/q'u\"o" "cr|$T/w/c"$'\r'"r")
  pwd_line='$PWD.Path | Out-File -LiteralPath %s'
  # PSReadLine's predictions would write into the line; the default prompt
  # shows the working directory as it is.
  tty_prompt=('function prompt { "ready$ " }' 'Set-PSReadLineOption -PredictionSource None')
  tty=("$shell_exe" -NoProfile -NoLogo -NoExit -Command "${tty_prompt[0]}; ${tty_prompt[1]}")
  export="\$env:%s = '%s'" stdin=('Get-Content %s | dir')
  rc_start=("$shell_exe" -NoLogo)
  proj="function proj { dir $W/gamma }"
  script=("Set-Location $W/alpha" '$files = dir -File' '"files here: $(@($files).Count)"'
    'dir -Name' "'$W/alpha' | dir -Name" 'dir -Path . -Filter only* | ForEach-Object Name'
    "\$PWD.Path | Out-File -LiteralPath $T/script.pwd")
  script_runs=("-File|$shell_exe -NoLogo -NonInteractive -File %s"
    "& by a script|$shell_exe -NoLogo -NonInteractive -File %s.outer"
    "dot-sourced by a script|$shell_exe -NoLogo -NonInteractive -File %s.outer2")
  outer='& %s' outer2='. %s'
  proj_jumps=no at_prompt_runs=('& %s' '. %s')
}

row_tcsh() {
  # Without -f, as a user's tcsh: Debian's system start-up file sets a
  # variable named dir.
  # The hook's aliases are the prompt's: a tcsh at its prompt has prompt
  # set, a script does not (and gets the dir program).
  label=tcsh rcfile=.tcshrc
  run=("$shell_exe") ext=tcsh strict_args=(-e) prompt_line="set prompt = '> '"
  setup='eval "`fenk hook tcsh`"'
  chdir_hook="alias cwdcmd 'echo \"hooked: \$cwd\"'"
  cdpath_line="set cdpath = ($T/cdp)"
  rec_post="; set s = \$status; pwd >$T/pwd; echo \$s >$T/st"
  # tcsh runs a builtin that ends a pipeline in the shell itself: dir's
  # first command, which reads the list, is one. tcsh prints a job line
  # ("[1] PID") of its own when the command before the pipe has ended
  # before dir starts its command substitution; the one here closes its
  # output and lives on until dir is done, so that the output is dir's
  # alone.
  piped=('dir <%s' "sh -c 'cat \"\$0\"; exec >&-; sleep 2' %s | dir") piped_stays=()
  stack_sep=' ' stack_end=' \n' predefine=("alias dir 'echo aliased'")
  # For a pipe, it may write a job line of the command before dir.
  tty_prompt=("set prompt = 'ready\$ '") tty_rc=.tcshrc tty=("$shell_exe" -i)
  export="setenv %s '%s'" stdin+=('cat %s | dir') jobs='^\[[0-9]+\] [0-9]+$'
  rc_start=("$shell_exe")
  proj="alias proj 'dir $W/gamma'"
  script=("cd $W/alpha" 'dir' "dir $W/alpha" "pwd >$T/script.pwd")
  script_runs=("tcsh FILE|$shell_exe %s" "tcsh -c|$shell_exe -c 'source %s'")
  proj_jumps=yes
}

row_elvish() {
  # The hook adds its functions to the interactive namespace (eval's own
  # is thrown away), which a script lacks: repl.elv runs the script as the
  # interactive shell runs what is typed. Every failure is an exception;
  # its exit status is recorded, and it is shown as elvish shows it, less
  # the sequences of its own styling (red, underlined, plain).
  label=elvish rcfile=.config/elvish/rc.elv
  run=("$shell_exe" "$SRC/tests/repl.elv") ext=elv
  setup='var dir~ = (eval (fenk hook elvish | slurp))' piped_stays=()
  chdir_hook="set after-chdir = [{|_| echo 'hooked: '\$pwd }]"
  rec_pre='use re; var s = 0; try { '
  rec_post=" } catch e { print (re:replace '\\x1b\\[(31;1|1;4)?m' '' (show \$e | slurp)) >&2; set s = (try { put \$e[reason][exit-status] } catch { put 1 }) }; pwd >$T/pwd; echo \$s >$T/st"
  predefine=("fn dir {|@a| echo old }")
  tty_prompt=("set edit:prompt = { put 'ready$ ' }" 'set edit:rprompt = { }')
  tty_rc=.elvish-tty.rc tty=("$shell_exe" -rc "$T/home/.elvish-tty.rc")
  export="set E:%s = '%s'" stdin=('dir <%s' 'cat %s | dir')
  # A script reads no rc.elv: it is there for the function.
  rc_start=("$shell_exe")
  proj="fn proj { dir $W/gamma }"
  script=("cd $W/alpha" 'dir' "dir $W/alpha" "pwd >$T/script.pwd")
  script_runs=("elvish FILE|$shell_exe %s")
  proj_jumps=yes
}

row_xonsh() {
  # A script reads a bare dir as Python's; ![...] runs the command, as the
  # hook makes a bare dir typed at the prompt do.
  label=xonsh rcfile=.xonshrc
  run=("$shell_exe" --no-rc) ext=xsh
  setup='execx($(fenk hook xonsh))'
  chdir_hook="events.on_chdir(lambda olddir, newdir, **kw: print('hooked: ' + newdir))"
  strict_line='$RAISE_SUBPROC_ERROR = True'
  rec_pre='_r = ![' rec_post="]; pwd >$T/pwd; echo @(_r.returncode) >$T/st"
  # A pipe into dir: xonsh 0.13 hangs on one into a function that must run
  # on the main thread.
  piped=('dir <%s' 'cat %s | dir') piped_stays=()
  stack_sep=' ' stack_end='\n' predefine=("aliases['dir'] = 'echo aliased'")
  # A bare dir at the prompt runs the command, not Python's dir. xonsh's
  # own title would show the working directory as it is: it is the one
  # set for each case (which xonsh then writes at each prompt: only the
  # recording shows a control that would have changed it).
  tty=("$shell_exe" --no-rc -i -D 'PROMPT=ready$ ' -D 'TITLE=fenk-title')
  export="\$%s = '%s'" stdin=('dir <%s' 'cat %s | dir')
}

row_nu() {
  # The README's lines: env.nu saves the hook, which the setup line, the
  # one for config.nu, then reads (source reads a file before the script
  # runs). The configuration directory is named by XDG_CONFIG_HOME, so
  # that it stays put when a case changes HOME. Every failure is an error;
  # its exit status is recorded.
  label=nushell rcfile=.config/nushell/config.nu
  # tools/deps installs it with npm: its real binary, not npm's wrapper.
  exe_find='p=$(npm root -g)/nushell/node_modules/@nushell/linux-x64/bin/nu
    if [ -x "$p" ]; then echo "$p"; else command -v nu; fi'
  setup_pre='fenk hook nu | save -f ($nu.default-config-dir | path join fenk.nu)'
  setup_pre_file=.config/nushell/env.nu
  run=(env XDG_CONFIG_HOME="$T/home/.config" "$shell_exe"
    --env-config "$T/home/.config/nushell/env.nu") ext=nu
  setup='source ($nu.default-config-dir | path join fenk.nu)'
  rec_pre='let s = (try { '
  rec_post="; 0 } catch {|e| print -e \$e.msg; \$e.exit_code? | default 1 }); pwd | save -f $T/pwd; \$s | save -f $T/st"
  piped=('open --raw %s | dir') piped_stays=() charset_refuses=yes
  # nushell's cd strips terminal sequences from a path, dropping every C0
  # control but tab and line feed: dir refuses such a directory.
  refuses=$'*[\001-\010\013-\037]*'
  predefine=("alias dir = print aliased" "def dir [] { print old }")
  pwd_line='$"(pwd)\\n" | save -f %s'
  # In tmux, config.nu holds the README's line after these; nushell's own
  # title would show the working directory as it is.
  tty_prompt=('$env.config.show_banner = false' '$env.config.shell_integration.osc2 = false'
    "\$env.PROMPT_COMMAND = {|| 'ready\$ ' }" "\$env.PROMPT_INDICATOR = ''"
    "\$env.PROMPT_COMMAND_RIGHT = ''" "$setup")
  tty_rc=$rcfile tty=(XDG_CONFIG_HOME="$T/home/.config" "$shell_exe")
  export="\$env.%s = '%s'" stdin=('open --raw %s | dir')
}

# Run as a program: each row's name and its tables, for CMake.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -eu
  shell_exe=SHELL T=/T W=/T/w SRC=/SRC
  for name in $(shell_rows); do
    shell_row "$name"
    printf '%s in tmux%s%s\n' "$name" "${script_runs[0]:+ scripts}" "${check:+ check}"
  done
fi
