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

# The shell's row (tests/shells.sh): what it sets, and what each case below
# reads of it, is described there. The stack's format for the message, "%s
# SEP%s END", where pushd writes the stack in a script.
. "$(dirname "$0")/shells.sh"
W=$T/w
shell_row "$sh" || { echo "no row for shell $sh" >&2; exit 2; }
stack=''
[ -z "$stack_sep" ] || [ -n "$stack_tty_only" ] || stack="%s$stack_sep%s$stack_end"
[ -z "$setup_pre" ] || { mkdir -p "$(dirname "$T/home/$setup_pre_file")" &&
  printf '%s\n' "$setup_pre" >"$T/home/$setup_pre_file"; }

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
# pwsh that tests/serve.ps1 keeps, started on the first call. Its output and
# errors are what the pwsh wrote meanwhile. (pwsh takes long to start:
# unless PWSH_FRESH is set, one pwsh runs every case, each in a runspace of
# its own that it keeps, after undoing what the case before changed there.)
pwsh_run() {
  if [ -z "${ps_pid:-}" ]; then
    rm -f "$T/ps.req" "$T/ps.ack"
    mkfifo "$T/ps.req" "$T/ps.ack"
    exec {ps_req}<>"$T/ps.req" {ps_ack}<>"$T/ps.ack"
    # (The pwsh holds no end of the pipes but its own: it sees the end of
    # the requests when this script ends.)
    (exec {ps_req}>&- {ps_ack}>&- && cd "$W" &&
      exec env -i HOME="$T/home" PATH="$T/bin:/usr/bin:/bin" LANG=C.UTF-8 TERM=dumb \
        "${run[@]/#-Command/-File}" "$SRC/tests/serve.ps1" "$T/ps.req" "$T/ps.ack" "$W" \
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
  check_text "$mode, $1: working directory" "$3" "$T/pwd"
  check_text "$mode, $1: status" "$4" "$T/st"
}

# switched PATH [EARLIER...]: sets msg to what dir writes on its way from
# $W (or from the EARLIER directories it went to, the last first) to PATH,
# the directory stack included where pushd writes it; names with control
# bytes shown as signs.
switched() {
  # shellcheck disable=SC2059
  shown "$1"
  printf -v msg "$switch" "$REPLY"
  if [ -n "$stack" ]; then
    # The stack's format, "%s SEP%s END": its entries joined by SEP, then END.
    local sep=${stack#%s} end=${stack##*%s} d line
    sep=${sep%%%s*}
    shown "$(cd "$W" && cd -- "$1" && pwd; echo x)"
    line=${REPLY%␊x}
    for d in "${@:2}" "$W"; do
      shown "$d"
      line+=$sep$REPLY
    done
    # shellcheck disable=SC2059
    printf -v end "$end"
    msg+=$line$end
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
  check_text "$mode, evaluate: the shell goes on" 0 "$T/st"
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
    check_text "$mode, the shell's chdir handler: working directory" "$W/a b" "$T/pwd"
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
      shown "$path"
      printf -v msg "$switch" "$REPLY"
      check_file "$mode, $label: output" "$msg" "$T/out"
      check_text "$mode, $label: working directory" "$W" "$T/pwd"
      text "$T/st"
      st=$REPLY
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
  check_text "$mode, pick with a line feed: entered exactly" "$W/nl/a
b" "$T/pwd1"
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
        check_text "$mode, hostile name refused: working directory" "$W" "$T/pwd1"
        if [ -s "$T/err" ]; then ok; else fail "$mode, hostile name refused" "no error"; fi
      fi
    else
      switched "$W/h/$h"
      first=$msg
      switched "$W/h/plain" "$W/h/$h"
      check_file "$mode, hostile name: output" "$first$msg" "$T/out"
      check_text "$mode, hostile name: entered exactly" "$W/h/$h" "$T/pwd1"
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
      check_text "$mode, not UTF-8, refused: working directory" "$W" "$T/pwd"
    fi
    if [ "$mode" = plain ]; then
      text "$T/st"
      st=$REPLY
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
        check_text "$mode, $line: working directory" "$W" "$T/pwd"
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
      check_text "$mode, ${parts[0]}: the first call" "$W/a b*/in" "$T/pwd1"
      result "${parts[0]}, then a piped list" "" "$W/sf/x" 0
      check_file "$mode, ${parts[0]}, then a piped list: fzf got its name" piped "$T/fz/input"
    done

    # Evaluated in a script block's scope, the hook's dir is a script
    # block's there: Get-ChildItem, which lists what "a b*"
    # matches, and leaves the working directory.
    rm -f "$T/pwd1"
    answer "$W/a b*/in"
    in_shell -- '& {' "$setup" "$first" '}'
    check_text "$mode, evaluated in a script block's scope: dir stays" "$W" "$T/pwd1"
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
      check_text "$mode, the folder here gone: status" 0 "$T/st"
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
