#!/usr/bin/env bash
# Usage: hook_in_shell.sh SHELL
# Evaluates fenk's hook for SHELL in that real shell, as the README's setup
# line does, and drives `dir` with a stand-in fzf: the shell's working
# directory, the message, the editor's arguments and the status afterwards.
# SHELL is one of bash dash zsh mksh posh yash ksh busybox (all run the sh
# hook), fish, rc, es or pwsh.
sh=${1:?usage: hook_in_shell.sh SHELL}
. "$(dirname "$0")/lib.sh"

case $sh in
  es | pwsh)
    if ! command -v "$sh" >/dev/null 2>&1; then
      echo "SKIP: $sh is not in Debian's archive and not installed here" >&2
      exit 77
    fi ;;
  *) require "$sh" ;;
esac

# How each shell runs a script, evaluates the hook (the README's setup line)
# and records dir's status and its working directory (into $T/st, $T/pwd).
# bash expands aliases only where it is interactive: -O expand_aliases
# stands in for that. Every path written into a script here is made of
# characters that need no quoting in any of these shells.
family='sh'
case $sh in
  fish)
    family=fish
    run=(fish --no-config)
    setup='fenk hook fish | source'
    after="set s \$status; pwd >$T/pwd; echo \$s >$T/st" ;;
  rc)
    family=rc
    run=(rc)
    setup='eval ``(){fenk hook rc}'
    after="s = \$status; pwd >$T/pwd; echo \$s >$T/st" ;;
  es)
    family=rc
    run=(es)
    setup="eval \`\` '' {fenk hook es}"
    after="s = \$status; pwd >$T/pwd; echo \$s >$T/st" ;;
  pwsh)
    family=pwsh
    run=(pwsh -NoLogo -NoProfile -NonInteractive -File)
    setup='fenk hook pwsh | Out-String | Invoke-Expression'
    # A function has no exit status here; 0 stands in for it.
    after="(Get-Location).Path | Out-File -Encoding utf8NoBOM $T/pwd; '0' | Out-File $T/st" ;;
  bash) run=(bash --norc --noprofile -O expand_aliases) ;;
  zsh) run=(zsh -f) ;;
  busybox) run=(busybox sh) ;;
  *) run=("$sh") ;;
esac
if [ "$family" = sh ]; then
  setup='eval "$(fenk hook sh)"'
  after="s=\$?; pwd >$T/pwd; echo \$s >$T/st"
fi
[ "$sh" = pwsh ] && ext=ps1 || ext=$sh

# The real fenk first on PATH, then the stand-in fzf, and stand-ins for the
# programs that dir may start: an editor that records its arguments (as vi
# and notepad too) and fails with 7, and an uptime that fails with 3.
mkdir -p "$T/bin" "$T/home/.config/fenk" "$T/w"
ln -s "$FENK" "$T/bin/fenk"
fake_fzf "$T/fz"
cat >"$T/bin/edrec" <<SH
#!/bin/sh
{ printf '%s\n' "\${0##*/}"; for a; do printf '[%s]\n' "\$a"; done; } >$T/edargs
exit 7
SH
printf '#!/bin/sh\necho " 12:00:00 up 1 day"\nexit 3\n' >"$T/bin/uptime"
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
  "dash|-lead"
  "plus|+1"
  "trailing-blank|$W/tb "
)
for e in "${entries[@]}"; do
  v=${e#*|}
  (cd "$W" && mkdir -p -- "$v")
  printf '%s\n' "$e" >>"$LIST"
done
mkdir -p "$W/a b*/in" "$W/a bx" "$W/sf/x" "$W/sf/y" "$W/nl/a
b"

# answer NAME: the stand-in fzf picks NAME; cancel: it is left without a pick.
answer() { printf '%s\n' "$1" >"$T/fz/out"; rm -f "$T/fz/status"; }
cancel() { rm -f "$T/fz/out"; echo 1 >"$T/fz/status"; }

# in_shell [VAR=VALUE...] -- LINE...: runs the LINEs in the shell, in $W,
# after evaluating the hook unless NOHOOK=1 is among the VARs. Its
# environment is clean but for the VARs (so EDITOR is unset unless given),
# its standard input the null device. Leaves $T/out, $T/err, $T/st, $T/pwd
# and $T/edargs; $T/fz holds what fzf got.
in_shell() {
  local vars=() hook=$setup
  while [ "$1" != -- ]; do
    if [ "$1" = NOHOOK=1 ]; then hook=; else vars+=("$1"); fi
    shift
  done
  shift
  rm -f "$T/st" "$T/pwd" "$T/edargs" "$T/fz/input"
  printf '%s\n' "$hook" "$@" >"$T/script.$ext"
  (cd "$W" && env -i HOME="$T/home" PATH="$T/bin:$T/fz/bin:/usr/bin:/bin" \
    FAKE_FZF_DIR="$T/fz" LANG=C.UTF-8 TERM=dumb "${vars[@]}" \
    "${run[@]}" "$T/script.$ext" </dev/null >"$T/out" 2>"$T/err")
}

# result NAME OUT PWD STATUS: checks what the last in_shell left. The status
# is not checked under pwsh.
result() {
  check_file "$1: output" "$2" "$T/out"
  check_eq "$1: working directory" "$3" "$(cat "$T/pwd" 2>/dev/null)"
  [ "$family" = pwsh ] || check_eq "$1: status" "$4" "$(cat "$T/st" 2>/dev/null)"
}

# switched PATH: sets msg to what dir writes on its way from $W to PATH.
# bash's pushd adds the directory stack.
switched() {
  case $family in
    sh) msg="Switching to $1... "$'\n'
      [ "$sh" = bash ] && msg+="$(cd "$W" && cd -- "$1" && pwd) $W"$'\n' ;;
    fish | rc) msg="Switching to $1"$'\n' ;;
    pwsh) msg= ;;
  esac
}

# Evaluating the hook writes nothing, once, twice, or over an alias dir.
in_shell -- true
check_eq "evaluate: silent" "" "$(cat "$T/out" "$T/err")"
in_shell -- "$setup"
check_eq "evaluate twice: silent" "" "$(cat "$T/out" "$T/err")"
if [ "$family" = sh ] && [ "$sh" != posh ]; then
  answer blank
  in_shell NOHOOK=1 -- "alias dir='echo aliased'" "$setup" dir "$after"
  switched "$W/a b"
  result "evaluate over an alias" "$msg" "$W/a b" 0
  check_file "evaluate over an alias: silent" "" "$T/err"
fi

# A pick from the list: the shell changes to it, whatever its characters.
for e in "${entries[@]}"; do
  name=${e%%|*} v=${e#*|}
  answer "$name"
  in_shell -- dir "$after"
  switched "$v"
  result "pick $name" "$msg" "$(cd "$W" && cd -- "$v" && pwd)" 0
done
check_eq "pick: fzf got the list's names" \
  "$(cut -d'|' -f1 "$LIST" | sort)" "$(sort "$T/fz/input")"

# A path with a line feed inside, picked when browsing a directory.
answer "$W/nl/a
b"
in_shell -- "dir nl" "$after"
switched "$W/nl/a
b"
result "pick with a line feed" "$msg" "$W/nl/a
b" 0

# An argument with a blank and a "*" reaches fenk as one word: it browses
# that directory. A list on standard input reaches fenk too.
answer "$W/a b*/in"
in_shell -- "dir 'a b*'" "$after"
switched "$W/a b*/in"
result "argument kept whole" "$msg" "$W/a b*/in" 0
check_file "argument kept whole: fzf got its subdirectory" "$W/a b*/in" "$T/fz/input"
# (rc runs a function with a redirection in a subshell, so only what fzf got
# is checked.)
if [ "$family" != pwsh ]; then
  printf 'piped|%s\n' "$W/sf" >"$T/piped"
  cancel
  in_shell -- "dir <$T/piped"
  check_file "list on standard input: fzf got its name" "piped" "$T/fz/input"
fi

# Nothing chosen: the sh hook is silent with status 0, pwsh's pushd stays,
# the others tell uptime with its status.
case $family in
  sh | pwsh) idle='' idle_st=0 ;;
  fish) idle='How are we doing @  12:00:00 up 1 day
' idle_st=3 ;;
  rc) idle='How are we doing @ 12:00:00 up 1 day
' idle_st=3 ;;
esac
cancel
in_shell -- dir "$after"
result "nothing chosen" "$idle" "$W" "$idle_st"

# cfg: the list file opens in the editor, with the editor's status; the
# working directory stays. EDITOR is a command line that may carry arguments;
# vi stands in when it is unset or empty. The PowerShell hook has notepad.
# Each row: a label; the environment (";"-separated); what the editor records
# (its name, then each argument in brackets, blank-separated); what notepad
# records under PowerShell.
edit_cases=(
  "plain|EDITOR=edrec|edrec [$LIST]|notepad [$LIST]"
  "with an argument|EDITOR=edrec --wait|edrec [--wait] [$LIST]|notepad [$LIST]"
  "as sh -c|EDITOR=sh -c 'edrec x \"\$1\"' sh|edrec [x] [$LIST]|notepad [$LIST]"
  "empty|EDITOR=|vi [$LIST]|notepad [$LIST]"
  "unset||vi [$LIST]|notepad [$LIST]"
  "on a path with a leading -|EDITOR=edrec;HOME=-h|edrec [./-h/.config/fenk/list]|notepad [-h/.config/fenk/list]"
)
mkdir -p "$W/-h/.config/fenk"
for c in "${edit_cases[@]}"; do
  IFS='|' read -r label env want pwsh_want <<<"$c"
  IFS=';' read -ra vars <<<"$env"
  [ "$family" = pwsh ] && want=$pwsh_want
  in_shell "${vars[@]}" -- "dir cfg" "$after"
  result "cfg, EDITOR $label" "" "$W" 7
  check_file "cfg, EDITOR $label: editor's arguments" "${want// /$'\n'}"$'\n' "$T/edargs"
done

# Status 2 with an empty output (fenk refuses the shell name): the sh hook
# does nothing; fish starts the editor with one empty argument, es and rc
# with none, PowerShell starts notepad alone. fenk's error reaches the user.
case $family in
  sh) want=none st=0 ;;
  fish) want=$'edrec\n[]\n' st=7 ;;
  rc) want=$'edrec\n' st=7 ;;
  pwsh) want=$'notepad\n' st=0 ;;
esac
in_shell EDITOR=edrec -- "dir hook bash" "$after"
result "status 2, empty output" "" "$W" "$st"
if [ "$want" = none ]; then
  if [ -e "$T/edargs" ]; then fail "status 2, empty output" "the editor ran"; else ok; fi
else
  check_file "status 2, empty output: editor" "$want" "$T/edargs"
fi
check_eq "status 2, empty output: fenk's error" "panic: I don't know about bash" "$(head -n1 "$T/err")"

# The short forms: d for dir; d. browses the current directory, d.. its
# parent. fish has them as abbreviations, PowerShell has d alone, rc and es
# none, and posh, which has no aliases, none.
case $family:$sh in
  sh:posh) ;;
  sh:*)
    answer blank
    in_shell -- d "$after"
    switched "$W/a b"
    result "d" "$msg" "$W/a b" 0
    cancel
    in_shell -- "cd sf" d. "$after"
    check_eq "d.: fzf got the subdirectories" "$W/sf/x"$'\n'"$W/sf/y" "$(sort "$T/fz/input")"
    in_shell -- "cd sf/x" d.. "$after"
    check_eq "d..: fzf got the parent's subdirectories" "$W/sf/x"$'\n'"$W/sf/y" "$(sort "$T/fz/input")"
    ;;
  fish:*)
    in_shell -- 'abbr --show'
    check_eq "abbreviations" "abbr -a -- d dir
abbr -a -- d. 'dir .'
abbr -a -- d.. 'dir ..'" "$(sort "$T/out")"
    ;;
  pwsh:*)
    answer blank
    in_shell -- d "$after"
    result "d" "" "$W/a b" 0
    ;;
esac

finish
