# Shared helpers for the black-box tests; sourced by each tests/*.sh script.
# The environment may name SRC (the source tree: by default the one holding
# this file), BUILD (the build directory: SRC/build), FENK (the built
# binary: BUILD/fenk), FAKE_FZF (the stand-in finder: BUILD/tests/fake_fzf),
# BOUNDED (what starts fenk in a bounded time: BUILD/tests/bounded) and
# VERSION (the project's version: CMakeLists.txt's); ctest sets each.
set -u
SRC=${SRC:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
BUILD=${BUILD:-$SRC/build}
FENK=${FENK:-$BUILD/fenk}
FAKE_FZF=${FAKE_FZF:-$BUILD/tests/fake_fzf}
BOUNDED=${BOUNDED:-$BUILD/tests/bounded}
VERSION=${VERSION:-$(sed -n 's/^project(fenk VERSION \([^ ]*\) .*/\1/p' "$SRC/CMakeLists.txt")}
for built in "$FENK" "$FAKE_FZF" "$BOUNDED"; do
  [ -x "$built" ] || { echo "FAIL: no $built: build first (make)" >&2; exit 1; }
done

# A private, world-readable scratch directory, so that tests run as an
# unprivileged user (setpriv) can reach it. Removed on exit.
T=$(mktemp -d /tmp/fenk-test.XXXXXX) && [ -d "$T" ] || { echo "no scratch directory" >&2; exit 1; }
chmod 755 "$T"
scratch_cleanup='chmod -R u+rwx "$T" 2>/dev/null; rm -rf "$T"'
trap "$scratch_cleanup" EXIT

# use_tmux: a private tmux server for this test, driven as `tm ARGS...` (its
# output on standard output, its errors on standard error) or `tmr ARGS...`
# (either in REPLY), ARGS being tmux's: commands separated by ";". Both go
# through one tmux client in control mode, attached to a session of its own,
# and so start no process; where that client is gone, each runs a tmux
# client of its own, "${tmx[@]}". tmux looks a target up among the windows
# of the client's session first: that session and its window are named
# "_control", which no target of a test starts with. On exit the server is
# killed before the scratch directory is removed. The server stays when its
# last session ends: else it exits then, and a session started at that
# moment may find it gone ("server exited unexpectedly").
use_tmux() {
  tmx=(tmux -S "$T/sock" -f /dev/null)
  trap '"${tmx[@]}" kill-server >/dev/null 2>&1; '"$scratch_cleanup" EXIT
  "${tmx[@]}" start-server ';' set -s exit-empty off ';' \
    new-session -d -s _control -n _control -x 80 -y 5 cat || return
  control_pid=''
  mkfifo "$T/control.in" "$T/control.out" || return 0
  "${tmx[@]}" -C attach -t _control <"$T/control.in" >"$T/control.out" 2>/dev/null &
  control_pid=$!
  # Open for reading too, so that a write never meets a pipe without a reader.
  exec {control_in}<>"$T/control.in" {control_out}<"$T/control.out"
}

# tm ARGS...: the tmux commands ARGS, their output on standard output, their
# errors on standard error; fails where one failed.
tm() {
  local REPLY st
  tmr "$@"
  st=$?
  if [ $st -eq 0 ]; then
    [ -z "$REPLY" ] || printf '%s\n' "$REPLY"
  else
    [ -z "$REPLY" ] || printf '%s\n' "$REPLY" >&2
  fi
  return $st
}

# tmr ARGS...: the tmux commands ARGS; sets REPLY to their output and
# errors, without the last line feed. Fails where one failed. ARGS are read
# as tmux reads its own: an argument's last ";" ends a command, and "\;"
# there stands for ";" (see tm_arg). Through the control client each
# command is a line of its own, whose answer is the lines between "%begin
# TIME N 1" and "%end TIME N 1" (or "%error ..."); the lines besides are its
# notes, unasked for.
tmr() {
  local a end cmd='' lines=() line tag='' n=0 st=0 out=''
  if [ -z "${control_pid:-}" ] || ! kill -0 "$control_pid" 2>/dev/null; then
    REPLY=$("${tmx[@]}" "$@" 2>&1)
    return
  fi
  for a in "$@" ';'; do
    end=''
    if [[ $a == *';' ]]; then
      a=${a%';'}
      if [[ $a == *'\' ]]; then a=${a%'\'}';'; else end=1; fi
    fi
    if [ -z "$end" ] || [ -n "$a" ]; then
      tm_quote "$a"
      cmd+=${cmd:+ }$REPLY
    fi
    if [ -n "$end" ]; then
      [ -z "$cmd" ] || lines+=("$cmd")
      cmd=''
    fi
  done
  printf '%s\n' "${lines[@]}" >&"$control_in"
  while ((n < ${#lines[@]})) && IFS= read -r -t 60 -u "$control_out" line; do
    if [ -z "$tag" ]; then
      [[ $line != '%begin '*' 1' ]] || tag=${line#%begin }
    elif [ "$line" = "%end $tag" ] || [ "$line" = "%error $tag" ]; then
      [ "$line" = "%end $tag" ] || st=1
      tag='' n=$((n + 1))
    else
      out+=$line$'\n'
    fi
  done
  REPLY=${out%$'\n'}
  if ((n < ${#lines[@]})); then
    # The control client is gone, or stuck: the next commands run without it.
    control_pid=''
    return 2
  fi
  return $st
}

# tm_quote TEXT: sets REPLY to TEXT as one word of a line of tmux commands:
# its printable ASCII in single quotes, where tmux reads it as it is (no "~"
# or "$" expanded), each other byte and "'" in double quotes as an octal
# escape.
tm_quote() {
  local LC_ALL=C q=$1 i c o="'"
  if [[ $q != *[!\ -~]* && $q != *"'"* ]]; then
    REPLY="'$q'"
    return
  fi
  for ((i = 0; i < ${#q}; i++)); do
    c=${q:i:1}
    if [[ $c == [\ -~] && $c != "'" ]]; then o+=$c; else printf -v c "'\"\\\\%03o\"'" "'$c" && o+=$c; fi
  done
  REPLY=$o"'"
}

# tm_arg TEXT: sets REPLY to TEXT as one argument of a list of tmux commands
# run by "${tmx[@]}" (tmux takes an argument's last ";" as the end of a
# command, and "\;" there as ";").
tm_arg() {
  REPLY=$1
  [[ $REPLY != *';' ]] || REPLY=${REPLY%';'}'\;'
}

# type_keys [-R] SESSION TEXT [KEY...]: types TEXT as it is into SESSION,
# then the keys named; with -R, first resets the pane's terminal (its screen
# cleared, which the program in it does not see).
type_keys() {
  local cmds=()
  if [ "$1" = -R ]; then
    shift
    cmds=(send-keys -R -t "$1" ';')
  fi
  tm_arg "$2"
  [ -z "$2" ] || cmds+=(send-keys -t "$1" -l "$REPLY" ';')
  [ $# -le 2 ] || cmds+=(send-keys -t "$1" "${@:3}" ';')
  tm "${cmds[@]}"
}

# nap: sleeps 50 ms, starting no process: it waits that long for a line on
# a pipe that no one writes to.
nap() {
  if [ -z "${nap_fd:-}" ] && ! { { [ -p "$T/nap" ] || mkfifo "$T/nap"; } &&
    exec {nap_fd}<>"$T/nap"; }; then
    sleep 0.05
    return 0
  fi
  read -r -t 0.05 -u "$nap_fd" _
  return 0
}

# wait_until NAME CMD...: polls CMD until it succeeds, for at most 60
# seconds by the clock (a loaded machine makes each try slower, not the
# limit shorter); else fails NAME, showing the screen of the tmux session
# $screen (by default the one named NAME).
wait_until() {
  local end=$((EPOCHSECONDS + 60))
  until "${@:2}"; do
    if ((EPOCHSECONDS >= end)); then
      fail "$1" "timed out waiting for: ${*:2}"$'\n'"$(tm capture-pane -p -t "${screen:-$1}" 2>&1)"
      return 1
    fi
    nap
  done
}

# screen_shows SESSION ERE: the session's screen has a line matching ERE
# (in bytes, as in the C locale).
screen_shows() {
  local REPLY lines line
  tmr capture-pane -p -t "$1" || return
  mapfile -t lines <<<"$REPLY"
  local LC_ALL=C
  for line in "${lines[@]}"; do
    [[ $line =~ $2 ]] && return 0
  done
  return 1
}
# cursor_line_is SESSION TEXT: the line that holds the cursor in tmux session
# SESSION is TEXT alone: there, a shell whose prompt is TEXT waits for a
# command.
cursor_line_is() {
  local REPLY lines
  tmr capture-pane -p -t "$1" ';' display -p -t "$1" '#{cursor_y}' || return
  mapfile -t lines <<<"${REPLY%$'\n'*}"
  [ "${lines[${REPLY##*$'\n'}]-}" = "$2" ]
}

passed=0
failed=0

# ok NAME: records a passing check.
ok() { passed=$((passed + 1)); }

# fail NAME MESSAGE...: records a failing check and says why.
fail() {
  failed=$((failed + 1))
  printf 'FAIL %s: %s\n' "$1" "${*:2}" >&2
}

# check_eq NAME EXPECTED ACTUAL: byte-exact comparison of two strings.
check_eq() {
  if [ "$2" == "$3" ]; then ok; else
    fail "$1" "expected $(printf '%q' "$2"), got $(printf '%q' "$3")"
  fi
}

# slurp FILE: sets REPLY to FILE's bytes up to its first NUL, and succeeds
# when it holds none; a missing FILE holds nothing. It starts no process, as
# the tables read a few small files for each of their cases.
slurp() {
  REPLY=
  [ -e "$1" ] || return 0
  ! IFS= read -r -d '' REPLY <"$1"
}

# text FILE: sets REPLY to FILE's text as "$(cat FILE 2>/dev/null)" holds
# it: its trailing line feeds dropped.
text() {
  slurp "$1"
  while [[ $REPLY == *$'\n' ]]; do REPLY=${REPLY%$'\n'}; done
}

# check_file NAME EXPECTED_BYTES FILE: byte-exact comparison with a file's
# content; a missing file holds nothing.
check_file() {
  if slurp "$3" && [ "$REPLY" == "$2" ]; then ok; else
    fail "$1" "expected $(printf '%q' "$2"), file $3 holds $(printf '%q' "$(cat "$3" 2>/dev/null; echo x)")"
  fi
}

# check_text NAME EXPECTED FILE: FILE's text (see text) is EXPECTED.
check_text() {
  text "$3"
  check_eq "$1" "$2" "$REPLY"
}

# finder_fds FILE: sets REPLY to the stand-in finder's record of its
# descriptors (FILE: "FD TARGET" lines) with each "pipe:[INODE]" as "pipe",
# sorted, each line followed by a blank; a missing FILE holds nothing.
finder_fds() {
  local LC_ALL=C line i
  local -a lines=()
  REPLY=
  [ -e "$1" ] || return 0
  while IFS= read -r line || [ -n "$line" ]; do
    [[ $line =~ pipe:\[[0-9]+\] ]] && line=${line/"${BASH_REMATCH[0]}"/pipe}
    # In order as they come: a few lines.
    for ((i = ${#lines[@]}; i > 0; i--)); do
      [[ ${lines[i - 1]} > "$line" ]] || break
      lines[i]=${lines[i - 1]}
    done
    lines[i]=$line
  done <"$1"
  for line in "${lines[@]}"; do REPLY+="$line "; done
}

# record_field FILE KEY: sets REPLY to the word after KEY at the start of a
# line of FILE (the first such line), as awk '/^KEY/ {print $2}' finds it;
# empty when there is none.
record_field() {
  local key value
  REPLY=
  [ -e "$1" ] || return 0
  while read -r key value; do
    [ "$key" != "$2" ] || { REPLY=${value%%[[:space:]]*}; return; }
  done <"$1"
}

# lines_are FILE LINE...: FILE holds exactly the LINEs, in any order, joined
# by line feeds with none after the last (no LINE: FILE is empty), as
# comparing `sort FILE-with-a-line-feed-added` with `printf '%s\n' LINE...
# | sort` tells; a missing FILE holds nothing. In bash alone, for a few
# lines: each line of FILE takes away one equal line from those wanted.
lines_are() {
  local line i
  local -a got want=("${@:2}")
  [ $# -gt 1 ] || want=("")
  slurp "$1" || return 1
  mapfile -t got <<<"$REPLY"
  for line in "${got[@]}"; do
    for i in "${!want[@]}"; do
      [[ ${want[i]} == "$line" ]] && unset 'want[i]' && continue 2
    done
    return 1
  done
  [ ${#want[@]} -eq 0 ]
}

# remove FILE...: removes each FILE that exists, as rm -f; starts no process
# when none does.
remove() {
  local f there=()
  for f; do [ ! -e "$f" ] && [ ! -L "$f" ] || there+=("$f"); done
  [ ${#there[@]} -eq 0 ] || rm -f "${there[@]}"
}

# check_run NAME STATUS STDOUT STDERR: the last run's status ($rc) and its
# output, as the run left it in $T/o and $T/e.
check_run() {
  check_eq "$1: exit status" "$2" "$rc"
  check_file "$1: standard output" "$3" "$T/o"
  check_file "$1: standard error" "$4" "$T/e"
}

# require CMD...: a missing command skips this test outside CI and fails it in CI.
require() {
  local c
  for c in "$@"; do
    command -v "$c" >/dev/null 2>&1 || missing "$c"
  done
}

# missing NAME: ends a test that needs NAME, which is not installed: failed
# in CI, skipped elsewhere.
missing() {
  if [ "${CI:-}" = true ]; then
    echo "FAIL: required command $1 is missing" >&2
    exit 1
  fi
  echo "SKIP: $1 is not installed (make test installs it)" >&2
  exit 77
}

# shown TEXT: sets REPLY to TEXT as fenk and the hooks show a name: each C0
# control as its Control Pictures sign (U+2400 plus the byte), DEL as U+2421,
# a C1 control in UTF-8 (C2 80 to C2 9F) as U+2426, every other byte as it
# is. Byte by byte, in bash alone: the tables show a name for most cases.
shown() {
  local LC_ALL=C s=$1 out='' c n i
  local control=$'*[\x01-\x1f\x7f]*' c1=$'*\xc2[\x80-\x9f]*'
  REPLY=$s
  [[ $s == $control || $s == $c1 ]] || return 0
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    printf -v n '%d' "'$c"
    if ((n < 0x20)); then
      printf -v c '%x' $((0x80 + n))
      printf -v c "\\xe2\\x90\\x$c"
    elif ((n == 0x7f)); then
      c=$'\xe2\x90\xa1'
    elif ((n == 0xc2)) && [[ ${s:i+1:1} == [$'\x80'-$'\x9f'] ]]; then
      c=$'\xe2\x90\xa6' i=$((i + 1))
    fi
    out+=$c
  done
  REPLY=$out
}

# no_controls NAME FILE: FILE holds no C0 control but line feeds, no DEL and
# no C1 control in UTF-8.
no_controls() {
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]\|\xc2[\x80-\x9f]' "$2"; then
    fail "$1" "raw control bytes: $(od -An -c "$2" | head -c 600)"
  else
    ok
  fi
}

# The cases to run: those named by "-k NAME" among the script's arguments
# and by the blank-separated names in CASES; all when none is named.
CASES=${CASES:-}
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [ "${args[i]}" != -k ] || CASES+=" ${args[i + 1]:-}"
done
unset args i

# selected NAME: NAME is a case to run.
selected() { [ -z "${CASES// /}" ] || [[ " $CASES " == *" $1 "* ]]; }

# only_selected: called after the test functions (test_NAME, selected as
# NAME) are defined and before they run, makes each that is not selected do
# nothing. A name selected that no function has is an error, so that a typo
# runs no less than it says.
only_selected() {
  local f n all
  all=
  for f in $(compgen -A function test_); do all+="${f#test_} "; done
  for n in $CASES; do
    [[ " $all" == *" $n "* ]] || fail "case $n" "no such case; there are: $all"
  done
  for f in $all; do
    selected "$f" || eval "test_$f() { :; }"
  done
}

# run_case_functions: runs each selected case_NAME function of the script
# (selected as NAME), in the order written; a name selected that no
# function has is an error.
run_case_functions() {
  local c all
  all=$(sed -n 's/^case_\([a-z0-9_]*\)() {$/\1/p' "$0" | tr '\n' ' ')
  for c in $CASES; do
    [[ " $all" == *" $c "* ]] || fail "case $c" "no such case; there are: $all"
  done
  for c in $all; do
    if selected "$c"; then "case_$c"; fi
  done
}

# finish: prints the summary line and exits non-zero when a check failed.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# fake_fzf DIR: installs the stand-in `fzf` (tests/fake_fzf.cpp) as
# DIR/bin/fzf. Run with FAKE_FZF_DIR=DIR in its environment, it records in
# DIR:
#   args     its argument vector, one per line (the name it was run by first)
#   input    the exact bytes of its standard input (unless DIR/early exists)
#   fds      "FD TARGET" for each open descriptor
#   signals  its SigIgn and SigBlk masks
#   pgid     its process group, then its parent's
#   tty      its controlling terminal number, then its parent's
#   cwd, env its working directory and environment (env NUL-separated)
# and then answers: DIR/answer, if present, is sourced by sh, which takes
# the stand-in's place ($d names DIR; it may print, exit or kill itself);
# otherwise DIR/out, if present, is printed and it exits with the status in
# DIR/status (0 when absent).
fake_fzf() {
  mkdir -p "$1/bin"
  cp "$FAKE_FZF" "$1/bin/fzf"
  chmod 755 "$1/bin/fzf" "$1"
}

# find_shell NAME: sets shell_exe to NAME's absolute path and succeeds. Else
# it sets why_absent to the reason and fails: with 1 where this machine
# cannot have the shell, with 2 where the shell is a missing dependency.
# Where to look for it beyond PATH, and why a machine cannot have it, are
# facts of its row in tests/shells.sh (exe_find, absent_why).
find_shell() {
  local found
  found=$(
    . "$SRC/tests/shells.sh" || exit
    shell_row "$1" >/dev/null 2>&1
    p=$(eval "${exe_find:-command -v \"\$1\"}" 2>/dev/null)
    printf '%s\n' "${p%%$'\n'*}"
    [ -n "$p" ] || eval "${absent_why-}" 2>/dev/null
  )
  shell_exe=${found%%$'\n'*}
  [ -n "$shell_exe" ] && return 0
  why_absent=${found#*$'\n'}
  [ -n "$why_absent" ] && return 1
  why_absent="$1 is not installed (make test installs it)"
  return 2
}

# require_shell NAME: sets shell_exe to NAME's absolute path. A shell this
# machine cannot have skips the test with the reason; any other missing
# shell is a missing dependency, as for require.
require_shell() {
  find_shell "$1" && return 0
  if [ $? -eq 1 ]; then
    echo "SKIP: $why_absent" >&2
    exit 77
  fi
  missing "$1"
}
