#!/usr/bin/env bash
# Usage: hook_in_shell.sh SHELL
# Evaluates fenk's hook for SHELL in that real shell, as the README's setup
# line does, and drives `dir` with a stand-in fzf: the shell's working
# directory, the message, the editor's arguments and the status afterwards.
# Every case runs twice where the shell has strict options: once plain, once
# with the options that careful users set, evaluated before the hook.
sh=${1:?usage: hook_in_shell.sh SHELL}
. "$(dirname "$0")/lib.sh"
require_shell "$sh"

# One row per shell. What a row sets:
#   run          the shell (by the absolute path found) and its arguments,
#                before the script file
#   ext          the script file's extension
#   setup        the README's setup line
#   strict_args  arguments added to run for the strict pass
#   strict_line  a line run before setup in the strict pass
#                (no strict pass when both are empty)
#   rec_pre, rec_post   run a command and write its status into $T/st and
#                the working directory into $T/pwd: rec_pre CMD rec_post
#   switch       printf format of the message on a change of directory
#   stack        printf format of the directory stack that pushd then
#                writes, from the new directory and the one left (none when
#                empty)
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
#   charset_refuses  yes where the shell cannot hold a name that is not
#                valid UTF-8: dir refuses it
#   cd_fail_st   the status when the change of directory fails: "not 0", or
#                "any" where a function's failure has no status to read
#   by_text      yes where run takes the script's text, not its file
#   prompt_line  a line that makes the script stand for the shell at its
#                prompt, first in every script
#   chdir_hook   a line that sets the shell's own handler of a change of
#                directory to write "hooked: " and the new directory, and a
#                line feed (none when empty)
#   dirhook      a line that sets the shell's own hook on a change of
#                directory to write "hooked: OLD -> NEW" and a line feed
#                (none when empty)
#   warned       an ERE of the warnings that the shell writes, under the
#                strict pass's options, about what a function does: never
#                on standard error (none when empty)
# bash expands aliases only where it is interactive: -O expand_aliases
# stands in for that. Every path written into a script here is made of
# characters that need no quoting in any of these shells.
strict_args=() strict_line='' switch='Switching to %s... \n' stack='' idle=''
idle_st=0 empty2=none empty2_st=0 shorts=aliases ext=sh
piped=('dir <%s' 'cat %s | dir') piped_stays=('cat %s | dir')
cdpath_line='' charset_refuses='' by_text='' prompt_line='' chdir_hook=''
cd_fail_st='not 0' warned='' dirhook=''
setup='eval "$(fenk hook sh)"'
rec_pre='' rec_post="; s=\$?; pwd >$T/pwd; echo \$s >$T/st"
predefine=("alias dir='echo aliased'" "dir() { echo old; }")
case $sh in
  bash)
    run=("$shell_exe" --norc --noprofile -O expand_aliases)
    strict_line='set -euo pipefail' stack='%s %s\n' ;;
  zsh)
    run=("$shell_exe" -f)
    # zsh and ksh run the last command of a pipeline in the shell itself.
    # Careful users turn on the warnings of globals that a function creates
    # or sets.
    strict_line='setopt err_exit no_unset pipe_fail warn_create_global warn_nested_var'
    warned='created globally|set in enclosing scope' piped_stays=()
    dirhook='chpwd() { print -r -- "hooked: $OLDPWD -> $PWD"; }' ;;
  dash | mksh | ksh | yash)
    run=("$shell_exe")
    strict_line='set -eu'
    [ "$sh" = ksh ] && piped_stays=()
    [ "$sh" = yash ] && charset_refuses=yes &&
      dirhook='YASH_AFTER_CD=('\''printf "hooked: %s -> %s\n" "$OLDPWD" "$PWD"'\'')' ;;
  busybox)
    run=("$shell_exe" sh)
    strict_line='set -eu' ;;
  posh)
    # posh has no aliases.
    run=("$shell_exe")
    strict_line='set -eu' shorts=none predefine=("dir() { echo old; }") ;;
  fish)
    # Interactive, as at the prompt: a fish script gets the dir program.
    run=("$shell_exe" --no-config -i) ext=fish
    setup='fenk hook fish | source'
    chdir_hook='function _hooked --on-variable PWD; echo "hooked: $PWD"; end'
    rec_post="; set s \$status; pwd >$T/pwd; echo \$s >$T/st"
    switch='Switching to %s\n' idle='How are we doing @ UPTIME' idle_st=UP
    empty2=$'edrec\n[]\n' empty2_st=ED shorts=abbr piped_stays=()
    predefine=("function dir; echo old; end") ;;
  rc)
    run=("$shell_exe") ext=rc strict_args=(-e)
    setup='eval ``(){fenk hook rc}'
    cdpath_line="cdpath = ('' $T/cdp)"
    piped_stays=('dir <%s' 'cat %s | dir')
    rec_post="; s = \$status; pwd >$T/pwd; echo \$s >$T/st"
    switch='Switching to %s\n' idle='How are we doing @UPTIME' idle_st=UP
    empty2=$'edrec\n' empty2_st=ED shorts=none
    predefine=("fn dir {echo old}") ;;
  es)
    # es has no $status: a command's value is its return value, read with
    # <={...}; a failing cd raises an exception instead, caught here as
    # status 1. It has no strict options.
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
    predefine=("fn dir {echo old}") ;;
  pwsh)
    # $? after a function is true unless it threw, whatever went wrong in
    # it: the status is $LASTEXITCODE, the last program's that dir ran (fenk
    # or the editor), and an error that dir writes is seen on standard error.
    # dir is the hook's only where typed at the prompt: a case's lines run
    # as the text of -Command, as typed (a script run by -File gets
    # Get-ChildItem).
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
    # pwsh takes long to start: unless PWSH_FRESH is set, one pwsh runs
    # every case, each in a runspace of its own that it keeps, after undoing
    # what the case before changed there (serve.ps1, through pwsh_run
    # below).
    cat >"$T/serve.ps1" <<'PS1'
# serve.ps1 REQUESTS REPLIES DIR: runs each script named by a line of the
# pipe REQUESTS, with the environment in that name followed by ".env"
# (NUL-separated NAME=VALUE), in DIR, and answers each with a line on the
# pipe REPLIES. (A variable set empty is unset: .NET holds no empty one. The
# hook takes an empty EDITOR as an unset one anyway.) The script's text runs
# in a second runspace, on this console, as the console runs a line typed
# at its prompt: what it runs is the prompt's, not a script's, and its
# output and errors are written as there.
param($FenkRequests, $FenkReplies, $FenkDir)
$FenkIn = [IO.StreamReader]::new($FenkRequests)
$FenkOut = [IO.StreamWriter]::new($FenkReplies)
$FenkOut.AutoFlush = $true
$FenkEnv = [Environment]::GetEnvironmentVariables()
$FenkSpace = [runspacefactory]::CreateRunspace($Host)
$FenkSpace.Open()
# (run in the runspace) FenkReset: undoes what a case changed.
$FenkReset = @'
Set-StrictMode -Off
$ErrorActionPreference = 'Continue'
$PSNativeCommandUseErrorActionPreference = $false
$ExecutionContext.SessionState.InvokeCommand.LocationChangedAction = $null
Remove-Item Function:dir, Alias:d -Force -ErrorAction Ignore
Set-Alias -Name dir -Value Get-ChildItem -Option AllScope -Scope Global -Force
while ((Get-Location -Stack).Count) { Pop-Location }
Set-Location -LiteralPath $args[0]
Remove-Variable LASTEXITCODE -Scope Global -ErrorAction Ignore
$Error.Clear()
'@
# FenkRun TEXT [ARG]: runs TEXT in the runspace, its output and errors
# written to the console.
function FenkRun($Text, $Arg) {
    $p = [powershell]::Create()
    $p.Runspace = $FenkSpace
    $null = $p.AddScript($Text).AddArgument($Arg).AddCommand('Out-Default')
    $p.Commands.Commands[0].MergeMyResults('Error', 'Output')
    try {
        $p.Invoke()
    } catch {
        $e = $_.Exception
        while ($e -is [Management.Automation.MethodInvocationException] -and $e.InnerException) { $e = $e.InnerException }
        $r = if ($e -is [Management.Automation.IContainsErrorRecord]) { $e.ErrorRecord } else { $_ }
        Write-Error -ErrorRecord $r -ErrorAction Continue
    } finally {
        $p.Dispose()
    }
}
while ($null -ne ($FenkScript = $FenkIn.ReadLine())) {
    foreach ($k in @([Environment]::GetEnvironmentVariables().Keys) + $FenkEnv.Keys) {
        [Environment]::SetEnvironmentVariable($k, $FenkEnv[$k])
    }
    $FenkVars = [IO.File]::ReadAllText("$FenkScript.env").Split([char]0)
    foreach ($v in $FenkVars -ne '') {
        $k, $x = $v.Split('=', 2)
        [Environment]::SetEnvironmentVariable($k, $x)
    }
    FenkRun $FenkReset $FenkDir
    FenkRun ([IO.File]::ReadAllText($FenkScript))
    $FenkOut.WriteLine('done')
}
PS1
    ;;
  tcsh)
    # Without -f, as a user's tcsh: Debian's system start-up file sets a
    # variable named dir.
    # The hook's aliases are the prompt's: a tcsh at its prompt has prompt
    # set, a script does not (and gets the dir program).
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
    stack='%s %s \n' predefine=("alias dir 'echo aliased'") ;;
  elvish)
    # The hook adds its functions to the interactive namespace (eval's own
    # is thrown away), which a script lacks: repl.elv runs the script as the
    # interactive shell runs what is typed, each line in the namespace the
    # lines before left, with an edit:add-var that adds to it from the next
    # line on. Every failure is an exception; its exit status is recorded,
    # and it is shown as elvish shows it, less the sequences of its own
    # styling (red, underlined, plain).
    cat >"$T/repl.elv" <<'ELV'
use str
var names = [&]
var added = [&]
set names['edit:'] = (ns [&add-var~={|name value| set added[$name] = $value }])
for line [(slurp < $args[0] | str:split "\n" (one))] {
  eval $line &ns=(ns $names) &on-end={|n|
    set names = (keys $n | each {|k| put [$k $n[$k]] } | make-map)
  }
  for k [(keys $added)] { set names[$k] = $added[$k] }
  set added = [&]
}
ELV
    run=("$shell_exe" "$T/repl.elv") ext=elv
    setup='var dir~ = (eval (fenk hook elvish | slurp))' piped_stays=()
    chdir_hook="set after-chdir = [{|_| echo 'hooked: '\$pwd }]"
    rec_pre='use re; var s = 0; try { '
    rec_post=" } catch e { print (re:replace '\\x1b\\[(31;1|1;4)?m' '' (show \$e | slurp)) >&2; set s = (try { put \$e[reason][exit-status] } catch { put 1 }) }; pwd >$T/pwd; echo \$s >$T/st"
    predefine=("fn dir {|@a| echo old }") ;;
  xonsh)
    # A script reads a bare dir as Python's; ![...] runs the command, as the
    # hook makes a bare dir typed at the prompt do.
    run=("$shell_exe" --no-rc) ext=xsh
    setup='execx($(fenk hook xonsh))'
    chdir_hook="events.on_chdir(lambda olddir, newdir, **kw: print('hooked: ' + newdir))"
    strict_line='$RAISE_SUBPROC_ERROR = True'
    rec_pre='_r = ![' rec_post="]; pwd >$T/pwd; echo @(_r.returncode) >$T/st"
    # A pipe into dir: xonsh 0.13 hangs on one into a function that must run
    # on the main thread.
    piped=('dir <%s' 'cat %s | dir') piped_stays=()
    stack='%s %s\n' predefine=("aliases['dir'] = 'echo aliased'") ;;
  nu)
    # The README's lines: env.nu saves the hook, which the setup line, the
    # one for config.nu, then reads (source reads a file before the script
    # runs). The configuration directory is named by XDG_CONFIG_HOME, so
    # that it stays put when a case changes HOME. Every failure is an error;
    # its exit status is recorded.
    mkdir -p "$T/home/.config/nushell"
    echo 'fenk hook nu | save -f ($nu.default-config-dir | path join fenk.nu)' \
      >"$T/home/.config/nushell/env.nu"
    run=(env XDG_CONFIG_HOME="$T/home/.config" "$shell_exe"
      --env-config "$T/home/.config/nushell/env.nu") ext=nu
    setup='source ($nu.default-config-dir | path join fenk.nu)'
    rec_pre='let s = (try { '
    rec_post="; 0 } catch {|e| print -e \$e.msg; \$e.exit_code? | default 1 }); pwd | save -f $T/pwd; \$s | save -f $T/st"
    piped=('open --raw %s | dir') piped_stays=() charset_refuses=yes
    # nushell's cd strips terminal sequences from a path, dropping every C0
    # control but tab and line feed: dir refuses such a directory.
    refuses=$'*[\001-\010\013-\037]*'
    predefine=("alias dir = print aliased" "def dir [] { print old }") ;;
  *) echo "no row for shell $sh" >&2; exit 2 ;;
esac

# The plain pass, and the strict one where the shell has strict options, or
# the one that PASS names. The two share nothing: unless PASS is given, the
# strict pass runs beside this one, in a process and a scratch directory of
# its own.
passes=(plain)
[ ${#strict_args[@]} -eq 0 ] && [ -z "$strict_line" ] || passes+=(strict)
strict_child=
if [ -n "${PASS:-}" ]; then
  [[ " ${passes[*]} " == *" $PASS "* ]] || { echo "no $PASS pass for $sh" >&2; exit 2; }
  passes=("$PASS")
elif [ ${#passes[@]} -eq 2 ]; then
  PASS=strict CASES=$CASES bash "$0" "$sh" &
  strict_child=$!
  passes=(plain)
fi

# The real fenk first on PATH, then the stand-in fzf, and stand-ins for the
# programs that dir may start: an editor that records its arguments (as vi
# and notepad too) and ends with $EDREC_STATUS, and an uptime that ends with
# $UPTIME_STATUS.
mkdir -p "$T/bin" "$T/home/.config/fenk" "$T/w"
ln -s "$FENK" "$T/bin/fenk"
fake_fzf "$T/fz"
cat >"$T/bin/edrec" <<SH
#!/bin/sh
{ printf '%s\n' "\${0##*/}"; for a; do printf '[%s]\n' "\$a"; done; } >$T/edargs
# With EDREC_SAVE set it saves its last argument, as an editor saves a file.
if [ -n "\${EDREC_SAVE-}" ]; then for a; do :; done; echo saved >"\$a"; fi
exit \${EDREC_STATUS:-7}
SH
printf '#!/bin/sh\necho " 12:00:00 up 1 day"\nexit ${UPTIME_STATUS:-3}\n' >"$T/bin/uptime"
chmod 755 "$T/bin/edrec" "$T/bin/uptime"
ln -s edrec "$T/bin/vi"
ln -s edrec "$T/bin/notepad"
W=$T/w
LIST=$T/home/.config/fenk/list

# The entries of the list file: a name, and a value that leads to a directory
# made for it (relative ones under $W, where each case starts).
entries=(
  "blank|$W/a b"
  "star|$W/st*r"
  "dollar|$W/d\$x \$HOME"
  "quotes|$W/q'u\"o\\"
  "bang|$W/b!ng"
  "bracket|$W/br[a]"
  "utf8|$W/ünï ✓"
  "dash|-lead"
  "plus|+1"
  "trailing-blank|$W/tb "
  "gammarel|gamma"
)
entries+=(${more_entries[@]+"${more_entries[@]}"})
for e in "${entries[@]}"; do
  v=${e#*|}
  (cd "$W" && mkdir -p -- "$v")
  printf '%s\n' "$e" >>"$LIST"
done
# The programs of /usr/bin and /bin but fzf, for a PATH without it, and the
# same without uptime (one ln each: a link at a time takes long).
mkdir "$T/nofzf" "$T/noup"
ln -sf -t "$T/nofzf" /bin/* /usr/bin/*
ln -sf -t "$T/noup" /bin/* /usr/bin/*
rm -f "$T/nofzf/fzf" "$T/noup/uptime"
# Entries whose directories do not exist, one with control bytes.
HOSTILE=$'o\e]0;PWNED\a c\e[7;77m b\a u\xc2\x9b33m d\x7f'
# A name whose one control is a C1 CSI, which a test for C0 alone misses.
C1ONLY=$'u\xc2\x9b7m'
printf '%s\n' "gone|$W/gone" "hgone|$W/gone $HOSTILE" >>"$LIST"
mkdir -p "$W/a b*/in" "$W/a bx" "$W/sf/x" "$W/sf/y" "$W/nl/a
b" "$W/enl/x
" "$T/cdp/gamma" "$W/h/$HOSTILE" "$W/h/$C1ONLY" "$W/h/plain" "$W/inv/x" "$W/"$'inv/x\xffy' \
  "$W/"$'inv/x\xef\xbf\xbdy'

# answer NAME...: the stand-in fzf picks NAME (the first NAME the first
# time it runs, and so on: each in a file of its own, as a NAME may hold a
# line feed); cancel: it is left without a pick.
answer() {
  rm -f "$T/fz/status" "$T/fz/answer" "$T/fz/out" "$T/fz"/q.*
  if [ $# -eq 1 ]; then printf '%s\n' "$1" >"$T/fz/out"; return; fi
  local i=0 a
  for a; do
    i=$((i + 1))
    printf '%s\n' "$a" >"$T/fz/q.$i"
  done
  # shellcheck disable=SC2016
  echo 'rm -f "$d/out"; for q in "$d"/q.*; do [ ! -e "$q" ] || mv "$q" "$d/out"; break; done' >"$T/fz/answer"
}
cancel() { rm -f "$T/fz/out" "$T/fz/answer"; echo 1 >"$T/fz/status"; }

# in_shell [VAR=VALUE...] -- LINE...: runs the LINEs in the shell, in $W,
# after evaluating the hook unless NOHOOK=1 is among the VARs; in the strict
# pass, with the shell's strict options set first. Its environment is clean
# but for the VARs (so EDITOR is unset unless given), its standard input the
# null device. Leaves $T/out, $T/err, $T/st, $T/pwd and $T/edargs; $T/fz
# holds what fzf got.
in_shell() {
  local vars=() hook=$setup lines=() args=()
  while [ "$1" != -- ]; do
    if [ "$1" = NOHOOK=1 ]; then hook=; else vars+=("$1"); fi
    shift
  done
  shift
  [ -n "$prompt_line" ] && lines+=("$prompt_line")
  if [ "$mode" = strict ]; then
    args=("${strict_args[@]}")
    [ -n "$strict_line" ] && lines+=("$strict_line")
  fi
  [ -n "$hook" ] && lines+=("$hook")
  rm -f "$T/st" "$T/pwd" "$T/edargs" "$T/fz/input"
  printf '%s\n' "${lines[@]}" "$@" >"$T/script.$ext"
  local envs=(HOME="$T/home" PATH="$T/bin:$T/fz/bin:/usr/bin:/bin"
    FAKE_FZF_DIR="$T/fz" LANG=C.UTF-8 TERM=dumb EDREC_STATUS="$ed_st"
    UPTIME_STATUS="$up_st" "${vars[@]}")
  if [ "$sh" = pwsh ] && [ -z "${PWSH_FRESH:-}" ]; then
    pwsh_run "${envs[@]}"
  else
    local script=$T/script.$ext
    [ -n "$by_text" ] && script=$(cat "$script")
    (cd "$W" && env -i "${envs[@]}" "${run[@]}" "${args[@]}" "$script" \
      </dev/null >"$T/out" 2>"$T/err")
  fi
  if [ "$mode" = strict ] && [ -n "$warned" ] && grep -aEq -- "$warned" "$T/err"; then
    fail "$mode, ${*: -1}" "the shell warned: $(grep -aE -- "$warned" "$T/err")"
  fi
}

# pwsh_run VAR=VALUE...: runs $T/script.ps1 as in_shell would, in the one
# pwsh that serve.ps1 keeps, started on the first call. Its output and
# errors are what the pwsh wrote meanwhile.
pwsh_run() {
  if [ -z "${ps_pid:-}" ]; then
    rm -f "$T/ps.req" "$T/ps.ack"
    mkfifo "$T/ps.req" "$T/ps.ack"
    exec {ps_req}<>"$T/ps.req" {ps_ack}<>"$T/ps.ack"
    # (The pwsh holds no end of the pipes but its own: it sees the end of
    # the requests when this script ends.)
    (exec {ps_req}>&- {ps_ack}>&- && cd "$W" &&
      exec env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" LANG=C.UTF-8 TERM=dumb \
        "${run[@]/#-Command/-File}" "$T/serve.ps1" "$T/ps.req" "$T/ps.ack" "$W" \
        </dev/null >"$T/ps.out" 2>"$T/ps.err") &
    ps_pid=$!
  fi
  printf '%s\0' "$@" >"$T/script.ps1.env"
  local o e
  o=$(stat -c %s "$T/ps.out") e=$(stat -c %s "$T/ps.err")
  echo "$T/script.ps1" >&"$ps_req"
  if ! read -r -t 120 -u "$ps_ack" _; then
    # A pwsh that hangs or has ended: the next case starts another.
    fail "$mode, pwsh" "no answer within 120 seconds"
    kill "$ps_pid"
    exec {ps_req}>&- {ps_ack}>&-
    ps_pid=
  fi
  tail -c +$((o + 1)) "$T/ps.out" >"$T/out"
  tail -c +$((e + 1)) "$T/ps.err" >"$T/err"
}

# rec CMD: the line that runs CMD and records its status and directory.
rec() { printf '%s%s%s' "$rec_pre" "$1" "$rec_post"; }

# result NAME OUT PWD STATUS: checks what the last in_shell left.
result() {
  check_file "$mode, $1: output" "$2" "$T/out"
  check_eq "$mode, $1: working directory" "$3" "$(cat "$T/pwd" 2>/dev/null)"
  check_eq "$mode, $1: status" "$4" "$(cat "$T/st" 2>/dev/null)"
}

# switched PATH [EARLIER...]: sets msg to what dir writes on its way from
# $W (or from the EARLIER directories it went to, the last first) to PATH,
# the directory stack included where pushd writes it; names with control
# bytes shown as signs.
switched() {
  # shellcheck disable=SC2059
  msg=$(printf "$switch" "$(shown "$1")"; echo x) msg=${msg%x}
  if [ -n "$stack" ]; then
    # The stack's format, "%s SEP%s END": its entries joined by SEP, then END.
    local sep=${stack#%s} end=${stack##*%s} d line
    sep=${sep%%%s*}
    line=$(shown "$(cd "$W" && cd -- "$1" && pwd; echo x)") line=${line%␊x}
    for d in "${@:2}" "$W"; do line+=$sep$(shown "$d"); done
    # shellcheck disable=SC2059
    msg+=$line$(printf "$end"; echo x) msg=${msg%x}
  fi
  return 0
}

# cases MODE: the cases (each a function case_NAME below, selected as NAME),
# in the order written, in one pass. Under strict options the editor and
# uptime succeed: only their failure, or the change of directory's, may end
# a strict shell.
cases() {
  mode=$1
  if [ "$mode" = strict ]; then ed_st=0 up_st=0; else ed_st=7 up_st=3; fi
  run_case_functions
}

case_evaluate() {
  # Evaluating the hook writes nothing, once, twice, or over a dir of the
  # user's own, which it replaces.
  in_shell -- "$(rec true)"
  check_eq "$mode, evaluate: silent" "" "$(cat "$T/out" "$T/err")"
  check_eq "$mode, evaluate: the shell goes on" 0 "$(cat "$T/st" 2>/dev/null)"
  in_shell -- "$setup"
  check_eq "$mode, evaluate twice: silent" "" "$(cat "$T/out" "$T/err")"
  local p
  for p in "${predefine[@]}"; do
    answer blank
    in_shell NOHOOK=1 -- "$p" "$setup" "$(rec dir)"
    switched "$W/a b"
    result "evaluate over '$p'" "$msg" "$W/a b" 0
    check_file "$mode, evaluate over '$p': silent" "" "$T/err"
  done
}

case_chdir_hook() {
  # The shell's own handler of a change of directory runs once, as after
  # cd, naming the new directory, after the message.
  if [ -n "$chdir_hook" ]; then
    answer blank
    in_shell -- "$chdir_hook" "$(rec dir)"
    switched "$W/a b"
    check_eq "$mode, the shell's chdir handler: working directory" "$W/a b" "$(cat "$T/pwd" 2>/dev/null)"
    check_eq "$mode, the shell's chdir handler: once" 1 "$(grep -cxF "hooked: $W/a b" "$T/out")"
    local first_line=${msg%%$'\n'*}
    [ -n "$first_line" ] || first_line="hooked: $W/a b"
    check_eq "$mode, the shell's chdir handler: the message first" "$first_line" "$(head -n1 "$T/out")"
  fi
}

case_pick() {
  # A pick from the list: the shell changes to it, whatever its characters.
  local e name v
  for e in "${entries[@]}"; do
    name=${e%%|*} v=${e#*|}
    answer "$name"
    in_shell -- "$(rec dir)"
    # shellcheck disable=SC2053
    if [ -n "${refuses:-}" ] && [[ $v == $refuses ]]; then
      # Where errors stop the script, it stops there.
      if [ "$mode" = strict ]; then
        result "pick $name, refused" "" "" ""
      else
        result "pick $name, refused" "" "$W" 0
      fi
      if [ -s "$T/err" ]; then ok; else fail "$mode, pick $name, refused" "no error"; fi
      continue
    fi
    switched "$v"
    result "pick $name" "$msg" "$(cd "$W" && cd -- "$v" && pwd)" 0
  done
  check_eq "$mode, pick: fzf got the list's names" \
    "$(cut -d'|' -f1 "$LIST" | sort)" "$(sort "$T/fz/input")"
}

case_cd_fails() {
  # The change of directory fails (the path is no directory): the message
  # is out, the shell stays where it was and says why, and dir fails. (Under
  # strict options that failure may end the shell, as any failing command's.)
  # The same for a name with control bytes, where nothing raw may reach the
  # output either.
  if [ "$mode" = plain ]; then
    local label name path c
    for c in "cd fails|gone|$W/gone" "hostile name, cd fails|hgone|$W/gone $HOSTILE"; do
      IFS='|' read -r label name path <<<"$c"
      answer "$name"
      in_shell -- "$(rec dir)"
      # shellcheck disable=SC2059
      msg=$(printf "$switch" "$(shown "$path")"; echo x) msg=${msg%x}
      check_file "$mode, $label: output" "$msg" "$T/out"
      check_eq "$mode, $label: working directory" "$W" "$(cat "$T/pwd" 2>/dev/null)"
      st=$(cat "$T/st" 2>/dev/null)
      if [ "$cd_fail_st" = any ] || { [ -n "$st" ] && [ "$st" != 0 ]; }; then ok; else
        fail "$mode, $label: status" "got '$st'"
      fi
      if [ -s "$T/err" ]; then ok; else fail "$mode, $label" "the shell said nothing"; fi
      # (A shell's own report of a plain name may hold its colours or tabs.)
      if [ "$name" = hgone ]; then
        no_controls "$mode, $label: output" "$T/out"
        no_controls "$mode, $label: errors" "$T/err"
      fi
    done
  fi
}

case_line_feed() {
  # A path with a line feed inside, picked when browsing a directory, and
  # one that ends in a line feed: the line feed is part of the path (no
  # directory of that name without it exists). The first stays in the
  # directory stack, where the next jump must take it as it is.
  local first
  answer "$W/nl/a
b" "$W/h/plain"
  in_shell -- "$(rec "dir nl")" "cp $T/pwd $T/pwd1" "$(rec "dir $W/h")"
  switched "$W/nl/a
b"
  first=$msg
  check_eq "$mode, pick with a line feed: entered exactly" "$W/nl/a
b" "$(cat "$T/pwd1" 2>/dev/null)"
  switched "$W/h/plain" "$W/nl/a
b"
  result "pick with a line feed, then a plain one" "$first$msg" "$W/h/plain" 0
  answer "$W/enl/x
"
  in_shell -- "$(rec "dir enl")"
  switched "$W/enl/x
"
  result "pick ending in a line feed" "$msg" "$W/enl/x" 0
}

case_cdpath() {
  # A relative entry is relative to where the user stands: no CDPATH leads
  # it elsewhere. The message shows it as the list has it.
  answer gammarel
  in_shell CDPATH="$T/cdp" -- ${cdpath_line:+"$cdpath_line"} "$(rec dir)"
  switched gamma
  result "relative entry under CDPATH" "$msg" "$W/gamma" 0
}

case_hostile_name() {
  # A directory whose name holds control sequences (a window title, a
  # colour, a bell, a C1 CSI, a DEL), or a C1 CSI alone, is entered exactly,
  # then left for a plain one: no control byte but line feeds reaches the
  # output, and the names show as signs, in the stack print too.
  local h
  for h in "$HOSTILE" "$C1ONLY"; do
    answer "$W/h/$h" "$W/h/plain"
    in_shell -- "$(rec "dir $W/h")" "cp $T/pwd $T/pwd1" "$(rec "dir $W/h")"
    # shellcheck disable=SC2053
    if [ -n "${refuses:-}" ] && [[ "$W/h/$h" == $refuses ]]; then
      if [ "$mode" = plain ]; then
        switched "$W/h/plain"
        check_file "$mode, hostile name refused: output" "$msg" "$T/out"
        check_eq "$mode, hostile name refused: working directory" "$W" "$(cat "$T/pwd1")"
        if [ -s "$T/err" ]; then ok; else fail "$mode, hostile name refused" "no error"; fi
      fi
    else
      switched "$W/h/$h"
      first=$msg
      switched "$W/h/plain" "$W/h/$h"
      check_file "$mode, hostile name: output" "$first$msg" "$T/out"
      check_eq "$mode, hostile name: entered exactly" "$W/h/$h" "$(cat "$T/pwd1" 2>/dev/null)"
      result "hostile name, then a plain one" "$first$msg" "$W/h/plain" 0
    fi
    no_controls "$mode, hostile name: output" "$T/out"
    no_controls "$mode, hostile name: errors" "$T/err"
  done
}

case_not_utf8() {
  # A name that is not valid UTF-8 (0xFF), beside a sibling that its valid
  # part names: entered exactly, or, where the shell cannot hold it,
  # refused, never the sibling. The sibling and a name holding a real
  # U+FFFD are entered.
  local bad=$W/inv/x$'\xff'y
  answer "$bad"
  in_shell -- "$(rec "dir inv")"
  if [ "$charset_refuses" = yes ]; then
    if [ "$mode" = plain ] || [ -e "$T/pwd" ]; then
      check_eq "$mode, not UTF-8, refused: working directory" "$W" "$(cat "$T/pwd" 2>/dev/null)"
    fi
    if [ "$mode" = plain ]; then
      st=$(cat "$T/st" 2>/dev/null)
      if [ "$cd_fail_st" = any ] || { [ -n "$st" ] && [ "$st" != 0 ]; }; then ok; else
        fail "$mode, not UTF-8, refused: status" "got '$st'"
      fi
    fi
    if grep -q 'Switching to' "$T/out"; then fail "$mode, not UTF-8, refused" "dir claims a change"; else ok; fi
    if [ -s "$T/err" ]; then ok; else fail "$mode, not UTF-8, refused" "no error"; fi
  else
    switched "$bad"
    result "not UTF-8" "$msg" "$bad" 0
  fi
  for v in "$W/inv/x" "$W/inv/x"$'\xef\xbf\xbd'y; do
    answer "$v"
    in_shell -- "$(rec "dir inv")"
    switched "$v"
    result "pick $v" "$msg" "$v" 0
  done
}

case_argument_whole() {
  # An argument with a blank and a "*" reaches fenk as one word: it browses
  # that directory.
  answer "$W/a b*/in"
  in_shell -- "$(rec "dir 'a b*'")"
  switched "$W/a b*/in"
  result "argument kept whole" "$msg" "$W/a b*/in" 0
  check_file "$mode, argument kept whole: fzf got its subdirectory" "$W/a b*/in" "$T/fz/input"
}

case_piped() {
  # A list on standard input, redirected and through the shell's pipeline:
  # fenk offers it, and dir changes to the pick, except where the shell runs
  # dir in a child: there dir claims no change, and the shell goes on.
  printf 'piped|%s\n' "$W/sf/x" >"$T/piped"
  local form line
  for form in "${piped[@]}"; do
    # shellcheck disable=SC2059
    line=$(printf "$form" "$T/piped")
    answer piped
    in_shell -- "$(rec "$line")"
    check_file "$mode, $line: fzf got its name" "piped" "$T/fz/input"
    if [[ " ${piped_stays[*]-} " == *" $form "* ]]; then
      if [ "$mode" = plain ] || [ -e "$T/pwd" ]; then
        check_eq "$mode, $line: working directory" "$W" "$(cat "$T/pwd" 2>/dev/null)"
      fi
      if grep -q 'Switching to' "$T/out"; then fail "$mode, $line" "dir claims a change"; else ok; fi
    else
      switched "$W/sf/x"
      result "$line" "$msg" "$W/sf/x" 0
    fi
  done
}

case_nothing_chosen() {
  # Nothing chosen: the row says what dir writes, and its status.
  local out=${idle//UPTIME/ 12:00:00 up 1 day$'\n'}
  cancel
  in_shell -- "$(rec dir)"
  result "nothing chosen" "$out" "$W" "${idle_st//UP/$up_st}"
  # fenk gone after the hook was evaluated: the shell says so, and dir goes
  # on as when nothing was chosen.
  # (A fenk installed in /usr/bin or /bin would be found instead.)
  if PATH=/usr/bin:/bin command -v fenk >/dev/null; then
    [ "$mode" = plain ] && echo "note: fenk is installed in /usr/bin or /bin: no fenk-missing case" >&2
  else
    in_shell -- "rm $T/bin/fenk" "$(rec dir)"
    ln -s "$FENK" "$T/bin/fenk"
    result "fenk missing" "$out" "$W" "${idle_st//UP/$up_st}"
    if [ -s "$T/err" ]; then ok; else fail "$mode, fenk missing" "the shell said nothing"; fi
  fi
  # No fzf anywhere on PATH: fenk offers nothing, and dir goes on as when
  # nothing was chosen.
  in_shell PATH="$T/bin:$T/nofzf" -- "$(rec dir)"
  result "fzf missing" "$out" "$W" "${idle_st//UP/$up_st}"
  if [ -e "$T/fz/input" ]; then fail "$mode, fzf missing" "a finder ran"; else ok; fi
  # No uptime on PATH (a slim container): where dir runs it when nothing was
  # chosen, the line is written without it, and dir succeeds.
  if [ -n "$idle" ]; then
    ln -sf "$FENK" "$T/noup/fenk"
    cancel
    in_shell PATH="$T/fz/bin:$T/noup" -- "$(rec dir)"
    result "nothing chosen, no uptime" "${idle//UPTIME/$'\n'}" "$W" 0
  fi
}

case_cfg_first_use() {
  # cfg on first use, with no folder for the list file yet: dir makes the
  # folder (not the file), so that the editor can save it.
  rm -rf "$T/fresh"
  mkdir "$T/fresh"
  in_shell HOME="$T/fresh" EDITOR=edrec EDREC_SAVE=1 -- "$(rec "dir cfg")"
  result "cfg, no folder for the list" "" "$W" "$ed_st"
  check_file "$mode, cfg, no folder for the list: saved" "saved"$'\n' "$T/fresh/.config/fenk/list"
}

case_cfg_editor() {
  # cfg: the list file opens in the editor, with the editor's status; the
  # working directory stays. EDITOR is a command line that may carry
  # arguments; vi stands in when it is unset or empty, and under PowerShell
  # notepad, where there is one (as here). Each row: a label; the
  # environment (";"-separated); what the editor records (its name, then
  # each argument in brackets, blank-separated); what it records under
  # PowerShell.
  local edit_cases=(
    "plain|EDITOR=edrec|edrec [$LIST]|edrec [$LIST]"
    "with an argument|EDITOR=edrec --wait|edrec [--wait] [$LIST]|edrec [--wait] [$LIST]"
    "as sh -c|EDITOR=sh -c 'edrec x \"\$1\"' sh|edrec [x] [$LIST]|edrec [x] [$LIST]"
    "empty|EDITOR=|vi [$LIST]|notepad [$LIST]"
    "unset||vi [$LIST]|notepad [$LIST]"
    "on a path with a leading -|EDITOR=edrec;HOME=-h|edrec [./-h/.config/fenk/list]|edrec [./-h/.config/fenk/list]"
  )
  mkdir -p "$W/-h/.config/fenk"
  local c label env want pwsh_want vars
  for c in "${edit_cases[@]}"; do
    IFS='|' read -r label env want pwsh_want <<<"$c"
    IFS=';' read -ra vars <<<"$env"
    [ "$sh" = pwsh ] && want=$pwsh_want
    in_shell "${vars[@]}" -- "$(rec "dir cfg")"
    result "cfg, EDITOR $label" "" "$W" "$ed_st"
    check_file "$mode, cfg, EDITOR $label: editor's arguments" "${want// /$'\n'}"$'\n' "$T/edargs"
  done
}

case_status_2() {
  # Status 2 with an empty output (fenk refuses the shell name). fenk's
  # error reaches the user.
  in_shell EDITOR=edrec -- "$(rec "dir hook bash")"
  result "status 2, empty output" "" "$W" "${empty2_st//ED/$ed_st}"
  if [ "$empty2" = none ]; then
    if [ -e "$T/edargs" ]; then fail "$mode, status 2, empty output" "the editor ran"; else ok; fi
  else
    check_file "$mode, status 2, empty output: editor" "$empty2" "$T/edargs"
  fi
  check_eq "$mode, status 2, empty output: fenk's error" "panic: I don't know about bash" \
    "$(head -n1 "$T/err")"
}

case_dir_hook() {
  # dir hook, with a shell name or none, takes no hook script for a path:
  # fenk says on standard error how to get the hook, and dir does what it
  # does when nothing was chosen. (The rc and es rows, once their hooks tell
  # fenk that dir runs it.)
  local words out=${idle//UPTIME/ 12:00:00 up 1 day$'\n'}
  if [[ $sh != @(rc|es) ]] || [[ $("$FENK" hook "$sh") == *_FENK_HOOK* ]]; then
    for words in "dir hook" "dir hook fish"; do
      in_shell -- "$(rec "$words")"
      result "$words" "$out" "$W" "${idle_st//UP/$up_st}"
      check_file "$mode, $words: fenk's line" \
        "dir hook: the hook is printed by fenk hook SHELL, to evaluate in the shell's start-up file"$'\n' \
        "$T/err"
    done
  fi
}

case_shell_cd_hook() {
  # The shell's own hook on a change of directory, set before the hook is
  # evaluated, writes after dir's message as after cd: once, from where
  # the shell was to where it went.
  if [ -n "$dirhook" ]; then
    answer blank
    in_shell NOHOOK=1 -- "$dirhook" "$setup" "$(rec dir)"
    switched "$W/a b"
    result "the shell's directory hook" "${msg}hooked: $W -> $W/a b"$'\n' "$W/a b" 0
  fi
}

case_shorts() {
  # The short forms: d for dir; d. browses the current directory, d.. its
  # parent.
  case $shorts in
    aliases | d)
      answer blank
      in_shell -- "$(rec d)"
      switched "$W/a b"
      result "d" "$msg" "$W/a b" 0 ;;&
    aliases)
      cancel
      in_shell -- "cd sf" "$(rec d.)"
      check_eq "$mode, d.: fzf got the subdirectories" "$W/sf/x"$'\n'"$W/sf/y" "$(sort "$T/fz/input")"
      in_shell -- "cd sf/x" "$(rec d..)"
      check_eq "$mode, d..: fzf got the parent's subdirectories" "$W/sf/x"$'\n'"$W/sf/y" "$(sort "$T/fz/input")" ;;
    abbr)
      in_shell -- 'abbr --show'
      check_eq "$mode, abbreviations" "abbr -a -- d dir
abbr -a -- d. 'dir .'
abbr -a -- d.. 'dir ..'" "$(sort "$T/out")" ;;
  esac
}

case_bash_export() {
  # bash exports dir: an interactive child bash runs the exported copy on
  # its own; a script, or bash -c, runs the dir program as if no function
  # were defined: the same output and status.
  if [ "$sh" = bash ]; then
    local child=(bash --norc --noprofile)
    [ "$mode" = strict ] && child+=(-euo pipefail)
    answer blank
    in_shell -- "${child[*]} -i -c 'dir; pwd >$T/child' 2>/dev/null" "$(rec true)"
    check_file "$mode, exported dir in an interactive child bash: output" "Switching to $W/a b... "$'\n' "$T/out"
    check_file "$mode, exported dir in an interactive child bash: its directory" "$W/a b"$'\n' "$T/child"
    printf '#!/bin/bash\ndir "$@"\necho "status $?"\n' >"$T/lsdir"
    chmod 755 "$T/lsdir"
    local ls_line="$T/lsdir -a sf none >$T/child 2>&1; ${child[*]} -c 'dir sf' >>$T/child 2>&1"
    in_shell NOHOOK=1 -- "$ls_line"
    mv "$T/child" "$T/child.want"
    if grep -q "status 2" "$T/child.want"; then ok; else
      fail "$mode, the dir program" "did not run: $(cat "$T/child.want")"
    fi
    in_shell -- "$ls_line" "$(rec true)"
    local want
    want=$(cat "$T/child.want"; echo x)
    check_file "$mode, a bash script runs the dir program" "${want%x}" "$T/child"
    check_file "$mode, a bash script runs the dir program: fzf did not run" "" "$T/fz/input"
  fi
}

case_pwsh() {
  # PowerShell: without EDITOR and notepad, vi; a "*" in an argument is not
  # matched against the files here (a* would name "a b", a directory), and
  # a leading "~" is the home, as in any program's argument.
  if [ "$sh" = pwsh ]; then
    in_shell -- "rm $T/bin/notepad" "$(rec "dir cfg")"
    ln -s edrec "$T/bin/notepad"
    result "cfg, neither EDITOR nor notepad" "" "$W" "$ed_st"
    check_file "$mode, cfg, neither EDITOR nor notepad: editor's arguments" \
      "vi"$'\n'"[$LIST]"$'\n' "$T/edargs"
    cancel
    in_shell -- "$(rec "dir a*")"
    result "dir a*" "" "$W" 0
    check_eq "$mode, dir a*: fzf got the list's names" \
      "$(cut -d'|' -f1 "$LIST" | sort)" "$(sort "$T/fz/input")"
    in_shell -- "$(rec "dir ~")"
    result "dir ~" "" "$W" 0
    if grep -qxF "$T/home/.config" "$T/fz/input"; then ok; else
      fail "$mode, dir ~" "fzf did not get the home's subdirectories: $(cat "$T/fz/input")"
    fi

    # dir's first call puts the body that fenk gives in its place: a later
    # call takes arguments and a piped list as well, after the hook was
    # evaluated twice, or again after a call, or in a function's scope.
    # Each row: a label, then the lines after the setup line: S the setup
    # line, F a first call with an argument, P a piped call, { and } a
    # function's scope.
    printf 'piped|%s\n' "$W/sf/x" >"$T/piped"
    local seq parts lines first piped
    first="$(rec "dir 'a b*'"); Copy-Item -LiteralPath $T/pwd $T/pwd1"
    piped=$(rec "Get-Content -LiteralPath $T/piped | dir")
    for seq in "a later call|F|P" "evaluated twice before a call|S|F|P" \
      "evaluated again after a call|F|S|P"; do
      IFS='|' read -ra parts <<<"$seq"
      lines=()
      for p in "${parts[@]:1}"; do
        case $p in
          S) lines+=("$setup") ;;
          F) lines+=("$first") ;;
          P) lines+=("$piped") ;;
          '{') lines+=('& {') ;;
          '}') lines+=('}') ;;
        esac
      done
      rm -f "$T/pwd1"
      answer "$W/a b*/in" piped
      in_shell -- "${lines[@]}"
      check_eq "$mode, ${parts[0]}: the first call" "$W/a b*/in" "$(cat "$T/pwd1" 2>/dev/null)"
      result "${parts[0]}, then a piped list" "" "$W/sf/x" 0
      check_file "$mode, ${parts[0]}, then a piped list: fzf got its name" piped "$T/fz/input"
    done

    # Evaluated in a script block's scope, the hook's dir is a script
    # block's there: Get-ChildItem, which lists what "a b*"
    # matches, and leaves the working directory.
    rm -f "$T/pwd1"
    answer "$W/a b*/in"
    in_shell -- '& {' "$setup" "$first" '}'
    check_eq "$mode, evaluated in a script block's scope: dir stays" "$W" "$(cat "$T/pwd1" 2>/dev/null)"
    if [ -e "$T/fz/input" ]; then fail "$mode, evaluated in a script block's scope" "a finder ran"; else ok; fi
    if grep -q ' a bx$' "$T/out"; then ok; else
      fail "$mode, evaluated in a script block's scope" "no listing: $(cat "$T/out" "$T/err")"
    fi

    # An error of dir's own on its first call shows no line of the hook,
    # as on any call: neither of what the setup line evaluates nor of the
    # body that fenk gives on the first call.
    answer quotes
    in_shell -- "$(rec dir)"
    local hook_text line hook_lines=''
    hook_text=$("$FENK" hook pwsh; _FENK_PART=dir.ps1 "$FENK")
    while IFS= read -r line; do
      line=${line#… } line=${line% …}
      [ -n "$line" ] && [[ $hook_text == *"$line"* ]] && hook_lines+=" $line"
    done < <(sed -n 's/^ *[0-9][0-9]* | *//p' "$T/err")
    if [ -z "$hook_lines" ]; then ok; else
      fail "$mode, first call's error" "shows the hook's lines:$hook_lines"
    fi
    if [ -s "$T/err" ]; then ok; else fail "$mode, first call's error" "no error"; fi

    # The folder here, named with control sequences, is gone: fenk cannot
    # start there, and dir goes on as when nothing was chosen. Each error
    # names the folder with signs, nothing raw reaches the terminal. (Where
    # errors stop the script, it stops there.)
    cancel
    in_shell -- "\$g = \"$W/here\`e]0;PWNED\`a \`e[7m\"" '$null = [IO.Directory]::CreateDirectory($g)' \
      'Set-Location -LiteralPath $g' '[IO.Directory]::Delete($g)' "$(rec dir)"
    if [ "$mode" = plain ]; then
      check_eq "$mode, the folder here gone: status" 0 "$(cat "$T/st" 2>/dev/null)"
    fi
    if [ -s "$T/err" ]; then ok; else fail "$mode, the folder here gone" "no error"; fi
    no_controls "$mode, the folder here gone: output" "$T/out"
    no_controls "$mode, the folder here gone: errors" "$T/err"
  fi
}

for pass in "${passes[@]}"; do cases "$pass"; done
if [ -n "$strict_child" ] && ! wait "$strict_child"; then
  fail "strict pass" "failed (its failures are above)"
fi

finish
