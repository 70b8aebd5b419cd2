#!/usr/bin/env bash
# Black-box tests of the fenk binary: the dispatch on the first argument, every
# kind of standard input, the list file and its format, browsing a directory,
# and how the finder is run and answered. A stand-in `fzf` first on PATH
# records what the finder is handed and answers as each case needs.
. "$(dirname "$0")/lib.sh"
require timeout script setpriv perl od cmp
export LC_ALL=C # bytes are bytes, in patterns and in sorting

# Every case sets up its own standard input; this is the default.
exec </dev/null

SYSPATH=/usr/local/bin:/usr/bin:/bin
F=$T/f # the stand-in finder's directory
fake_fzf "$F"
H=$T/home # HOME for every run
W=$T/w    # the working directory of most runs
LIST=$H/.config/fenk/list
mkdir -p "$H/.config/fenk" "$W/w1" "$W/w2"
: >"$W/file.txt"
CWD_DIRS=("$W/w1" "$W/w2") # what browsing $W offers

# The finder's arguments after its name, one a line: -0 and -1, then what
# turns off each option of the user's FZF_DEFAULT_OPTS that would change
# which lines are offered or what the answer holds.
FINDER_ARGS=$'-0\n-1\n--no-multi\n--no-print-query\n--no-expect\n--no-print0\n--no-read0\n--no-ansi\n--header-lines=0\n'

# A command put between bounded and fenk, to change how fenk is started.
WRAP=()

# parse_env [NAME=VALUE | -NAME]... -- ARG...: sets ENVV to the environment of
# a run (HOME=$H, PATH with the stand-in first, FAKE_FZF_DIR=$F), changed by
# NAME=VALUE and with -NAME removed, and ARGV to the arguments after "--".
parse_env() {
  local -A vars=([HOME]=$H [PATH]=$F/bin:$SYSPATH [FAKE_FZF_DIR]=$F)
  while [ "$1" != -- ]; do
    case $1 in
      -*) unset "vars[${1#-}]" ;;
      *) vars[${1%%=*}]=${1#*=} ;;
    esac
    shift
  done
  shift
  ENVV=()
  local k
  for k in "${!vars[@]}"; do ENVV+=("$k=${vars[$k]}"); done
  ARGV=("$@")
}

# What the stand-in records in $F in a run, and its answers may add.
RECORDS=(args input fds signals pgid tty cwd env parent)

# reset_fake: forgets what the stand-in recorded in an earlier run.
reset_fake() { rm -f "${RECORDS[@]/#/$F/}"; }

# fenk_exec DIR ENV... -- ARG...: forgets what the stand-in recorded in an
# earlier run, then runs fenk in DIR, bounded in time, with the environment
# of parse_env (the commands in WRAP, between, have it too) and the caller's
# standard streams.
fenk_exec() {
  local dir=$1 r reset=()
  shift
  parse_env "$@"
  for r in "${RECORDS[@]}"; do reset+=(-r "$F/$r"); done
  "$BOUNDED" 20 "$dir" "${reset[@]}" "${ENVV[@]}" -- "${WRAP[@]}" "$FENK" "${ARGV[@]}"
}

# fenk_run DIR ENV... -- ARG...: as fenk_exec, with standard output in $T/o,
# standard error in $T/e and the exit status in $rc.
fenk_run() {
  fenk_exec "$@" >"$T/o" 2>"$T/e"
  rc=$?
}

# fenk_pty DIR ENV... -- ARG...: as fenk_run, with a new pseudo-terminal as
# standard input and controlling terminal.
fenk_pty() {
  local dir=$1
  shift
  parse_env "$@"
  local cmd
  cmd="cd $(printf %q "$dir") && exec timeout --foreground 20 env -i $(printf '%q ' "${ENVV[@]}")"
  cmd+=" $(printf %q "$FENK")"
  [ ${#ARGV[@]} -eq 0 ] || cmd+=" $(printf '%q ' "${ARGV[@]}")"
  cmd+=" >$(printf %q "$T/o") 2>$(printf %q "$T/e")"
  reset_fake
  SHELL=/bin/bash timeout 30 script -qec "$cmd" /dev/null </dev/null >/dev/null 2>&1
  rc=$?
}

# finder_prints TEXT [STATUS]: the stand-in prints TEXT and exits with STATUS.
finder_prints() {
  remove "$F/answer" "$F/early"
  printf '%s' "$1" >"$F/out"
  printf '%s' "${2:-0}" >"$F/status"
}

# finder_runs SCRIPT: the stand-in sources SCRIPT as its answer ($d is its
# record directory).
finder_runs() {
  remove "$F/out" "$F/status" "$F/early"
  printf '%s\n' "$1" >"$F/answer"
}

# set_list TEXT: the list file holds exactly TEXT.
set_list() {
  if [ ! -f "$LIST" ] || [ -L "$LIST" ]; then rm -rf "$LIST"; fi
  printf '%s' "$1" >"$LIST"
}

# check_input_file NAME FILE: the finder's input was exactly the lines of FILE,
# in any order, joined by line feeds with none after the last. For a long
# list: the same lines in the same order are found without sorting.
check_input_file() {
  if [ ! -e "$F/input" ]; then
    fail "$1" "the finder did not run"
    return
  fi
  cmp -s "$2" <(cat "$F/input"; echo) && { ok; return; }
  LC_ALL=C sort "$2" >"$T/want"
  { cat "$F/input"; echo; } | LC_ALL=C sort >"$T/got"
  if cmp -s "$T/want" "$T/got"; then ok; else
    fail "$1" "finder input differs: $(diff "$T/want" "$T/got" | head -5 | tr '\n' ' ')"
  fi
}

# check_input NAME LINE...: as check_input_file, with the lines given (none:
# the input was empty). In bash alone: nearly every case checks an input.
check_input() {
  local name=$1
  shift
  if [ -e "$F/input" ] && lines_are "$F/input" "$@"; then
    ok
    return
  fi
  printf '%s\n' "$@" >"$T/lines"
  check_input_file "$name" "$T/lines"
}

# check_not_run NAME: the finder was not started.
check_not_run() {
  if [ -e "$F/args" ]; then fail "$1" "the finder ran"; else ok; fi
}

# check_log NAME PATTERN: standard error holds exactly one log line, whose
# date and time are in their fixed form and whose message matches the glob.
check_log() {
  local line whole=1
  slurp "$T/e" || whole=0
  line=${REPLY%$'\n'}
  if ((!whole)) || [ "$line" == "$REPLY" ] || [[ $line == *$'\n'* ]]; then
    fail "$1" "not one log line ending in a line feed: $(printf %q "$line")"
  elif ! [[ $line =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}\ (.*)$ ]]; then
    fail "$1" "log line not in its form: $(printf %q "$line")"
  elif [[ ${BASH_REMATCH[1]} != $2 ]]; then
    fail "$1" "log message $(printf %q "${BASH_REMATCH[1]}") does not match $2"
  else ok; fi
}

# stdin_pos FD: sets REPLY to the offset of the shell's descriptor FD, to
# tell whether a run read from it.
stdin_pos() { record_field "/proc/$$/fdinfo/$1" pos:; }

test_dispatch() {
  local c=$T/cmd D=$T/dd
  mkdir -p "$D/d/a" "$D/d/b" "$D/empty" "$c/cfg/x" "$c/hook/y"
  ln -s d "$D/ld"
  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  printf 'piped|/v/piped\n' >"$T/stdin.list"
  finder_prints '' 1

  # A directory as the first argument is browsed; standard input, here a list
  # on a shared descriptor whose offset shows any read, is left alone.
  browse() {
    local name=$1 dir=$2
    shift 2
    local -a want=()
    while [ "$1" != -- ]; do want+=("$1"); shift; done
    shift
    exec 8<"$T/stdin.list"
    fenk_run "$dir" -- "$@" <&8
    check_run "$name" 0 "" ""
    check_input "$name: candidates" "${want[@]}"
    stdin_pos 8
    check_eq "$name: standard input untouched" 0 "$REPLY"
    exec 8<&-
  }
  browse "relative directory" "$D" "$D/d/a" "$D/d/b" -- d
  browse "absolute directory" "$T" "$D/d/a" "$D/d/b" -- "$D/d"
  browse "link to a directory" "$D" "$D/ld/a" "$D/ld/b" -- ld
  browse "further arguments ignored" "$D" "$D/d/a" "$D/d/b" -- d cfg hook --help
  browse "directory named cfg" "$c" "$c/cfg/x" -- cfg
  browse "directory named hook" "$c" "$c/hook/y" -- hook
  browse "directory named hook, with a shell" "$c" "$c/hook/y" -- hook sh
  browse "directory without subdirectories" "$D" -- empty

  # Any other first argument runs the default mode, which reads the list file.
  default() {
    local name=$1
    shift
    fenk_run "$W" -- "$@"
    check_run "$name" 0 "" ""
    check_input "$name: the list's names" alpha beta
  }
  default "no argument"
  default "CFG" CFG
  default "cfg/ without such a directory" cfg/
  default "empty argument" ""
  default "--help" --help
  default "-h" -h
  default "--version" --version
  default "a regular file" file.txt
  default "no such path" nothing/here

  # cfg prints the list file's path, unchanged, exists or not, and ends with 2.
  cfg() {
    local name=$1 want=$2
    shift 2
    exec 8<"$T/stdin.list"
    fenk_run "$W" "$@" <&8
    check_run "$name" 2 "$want" ""
    check_not_run "$name: no finder"
    stdin_pos 8
    check_eq "$name: standard input untouched" 0 "$REPLY"
    exec 8<&-
  }
  cfg "cfg" "$LIST" -- cfg
  cfg "cfg with further arguments" "$LIST" -- cfg hook x
  cfg "cfg with no list file" "$T/nohome/.config/fenk/list" HOME="$T/nohome" -- cfg
  cfg "cfg with HOME unset" /dev/null -HOME -- cfg
  cfg "cfg with HOME empty" /dev/null HOME= -- cfg
  cfg "cfg with HOME ending in a slash" "$H//.config/fenk/list" HOME="$H/" -- cfg
  cfg "cfg with a relative HOME" "rel/.config/fenk/list" HOME=rel -- cfg
}

test_stdin_kinds() {
  local name
  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  finder_prints '' 1

  # A character device on standard input: the list file is read.
  fenk_pty "$W" --
  check_run "terminal" 0 "" ""
  check_input "terminal: the list's names" alpha beta
  fenk_run "$W" -- </dev/null
  check_run "null device" 0 "" ""
  check_input "null device: the list's names" alpha beta
  fenk_run "$W" -- <&-
  check_run "closed" 0 "" ""
  check_input "closed: the list's names" alpha beta

  # Anything else is read as the list. The list file's path is a directory
  # here, so opening it would write a log line.
  rm -f "$LIST"
  mkdir "$LIST"
  printf 'f1|/v/f1\n' >"$T/in.list"
  : >"$T/in.empty"
  fenk_run "$W" -- < <(printf 'p1|/v/p1\np2|/v/p2')
  check_run "pipe" 0 "" ""
  check_input "pipe: its names" p1 p2
  fenk_run "$W" -- <"$T/in.list"
  check_run "regular file" 0 "" ""
  check_input "regular file: its names" f1
  fenk_run "$W" -- < <(:)
  check_run "empty pipe" 0 "" ""
  check_input "empty pipe: the working directory" "${CWD_DIRS[@]}"
  fenk_run "$W" -- <"$T/in.empty"
  check_run "empty regular file" 0 "" ""
  check_input "empty regular file: the working directory" "${CWD_DIRS[@]}"
  WRAP=(perl -MSocket -e '
    socketpair(my $r, my $w, AF_UNIX, SOCK_STREAM, PF_UNSPEC) or die;
    print $w "s1|/v/s1\n"; close $w;
    open(STDIN, "<&", $r) or die; close $r; exec @ARGV or die')
  fenk_run "$W" -- </dev/null
  WRAP=()
  check_run "socket" 0 "" ""
  check_input "socket: its names" s1

  fenk_run "$W" -- <"$T"
  check_eq "directory: exit status" 0 "$rc"
  check_file "directory: standard output" "" "$T/o"
  check_log "directory: log line" "read /dev/stdin: is a directory"
  check_input "directory: the working directory" "${CWD_DIRS[@]}"

  # A pipe that stays open with no data yet: fenk waits for its end.
  name="pipe open without data"
  mkfifo "$T/fifo"
  reset_fake
  (cd "$W" && exec timeout 20 env -i HOME="$H" PATH="$F/bin:$SYSPATH" FAKE_FZF_DIR="$F" "$FENK") \
    <"$T/fifo" >"$T/o" 2>"$T/e" &
  local bg=$! pid="" i state kids
  exec 6>"$T/fifo"
  for ((i = 0; i < 400; i++)); do
    pid="" state="" kids=""
    { read -r pid _ <"/proc/$bg/task/$bg/children"; } 2>/dev/null
    [ -n "$pid" ] && { read -r _ _ state _ <"/proc/$pid/stat"; } 2>/dev/null
    # Blocked, and no finder started: it is waiting for its input.
    [ "$state" = S ] && { { read -r kids <"/proc/$pid/task/$pid/children"; } 2>/dev/null || :; } &&
      [ -z "$kids" ] && break
    kill -0 "$bg" 2>/dev/null || break
    sleep 0.05
  done
  (printf 'late|/v/late\n' >&6) 2>/dev/null
  exec 6>&-
  wait "$bg"
  rc=$?
  check_run "$name" 0 "" ""
  check_input "$name: the late names" late
  rm -rf "$LIST"
}

test_list_file() {
  finder_prints '' 1
  rm -rf "$LIST"
  fenk_run "$W" --
  check_run "no list file" 0 "" ""
  check_input "no list file: the working directory" "${CWD_DIRS[@]}"

  mkdir "$LIST"
  fenk_run "$W" --
  check_eq "list file a directory: exit status" 0 "$rc"
  check_file "list file a directory: standard output" "" "$T/o"
  check_log "list file a directory: log line" "read $LIST: is a directory"
  check_input "list file a directory: the working directory" "${CWD_DIRS[@]}"

  # The local date and time: a zone far from UTC shows a UTC stamp.
  local zone=Pacific/Kiritimati before after stamp
  [ -e "/usr/share/zoneinfo/$zone" ] || zone=""
  before=$(TZ=$zone date '+%Y/%m/%d %H:%M')
  fenk_run "$W" TZ="$zone" --
  after=$(TZ=$zone date '+%Y/%m/%d %H:%M')
  stamp=$(head -c16 "$T/e")
  if [ "$stamp" = "$before" ] || [ "$stamp" = "$after" ]; then ok; else
    fail "log line: local time" "stamp $stamp, clock $before to $after in zone $zone"
  fi

  set_list $'# only|comments\n\n\r\n#x|y'
  fenk_run "$W" --
  check_run "list without entries" 0 "" ""
  check_input "list without entries: the working directory" "${CWD_DIRS[@]}"

  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  local name home
  for name in "HOME unset:-HOME" "HOME empty:HOME=" "HOME a file:HOME=$W/file.txt"; do
    fenk_run "$W" "${name#*:}" --
    check_run "${name%%:*}" 0 "" ""
    check_input "${name%%:*}: the working directory" "${CWD_DIRS[@]}"
  done
  fenk_run "$W" HOME="$H/" --
  check_run "HOME ending in a slash" 0 "" ""
  check_input "HOME ending in a slash: the list's names" alpha beta
  home=$W/rel
  mkdir -p "$home/.config/fenk"
  printf 'r|/v/r\n' >"$home/.config/fenk/list"
  fenk_run "$W" HOME=rel --
  check_run "relative HOME" 0 "" ""
  check_input "relative HOME: the list's names" r
  rm -rf "$home"
}

# long_line N [CR]: an entry line "L|xxx..." of N bytes before its line feed,
# the last of them a carriage return when CR is given.
long_line() {
  printf 'L|'
  local cr=${2-}
  head -c $(($1 - 2 - ${#cr})) /dev/zero | tr '\0' x
  printf '%s' "$cr"
}

test_list_format() {
  set_list $'# comment|x\n #blank|/blank\na|/x\r\nb|/y\r\r\n\r\nd|/1\nt|/t|rest\nd|/2\n|/noname\ne|\n'
  finder_prints '' 1
  fenk_run "$W" --
  check_run "list format" 0 "" ""
  check_input "list format: names" " #blank" a b d t "" e
  local row
  # finder output => printed value
  for row in $'a\n=>/x' $'b\n=>/y\r' $'d\n=>/2' $'t\n=>/t' $'e\n=>' $'\n=>'; do
    finder_prints "${row%%=>*}"
    fenk_run "$W" --
    check_run "list format, choosing $(printf %q "${row%%=>*}")" 0 "${row#*=>}" ""
  done

  set_list $'\xef\xbb\xbf#bom|/bom\nc|/z\r'
  finder_prints $'c\n'
  fenk_run "$W" --
  check_run "byte-order mark, last line without line feed" 0 "/z" ""
  check_input "byte-order mark: names" $'\xef\xbb\xbf#bom' c

  # The line length limit: 65,535 bytes before the line feed, a carriage
  # return counted; a longer line ends the reading with one log line, which
  # names the stream and the line, counting every line from 1.
  finder_prints '' 1
  local name n cr tail
  for row in "65535 fits:65535::z" "65536 too long:65536::" "65535 with CR fits:65535:CR:z" \
    "65536 with CR too long:65536:CR:" "last line 65535 fits:65535::last" "last line 65536 too long:65536::last"; do
    IFS=: read -r name n cr tail <<<"$row"
    {
      printf 'a|/a\n'
      long_line "$n" "${cr:+$'\r'}"
      [ "$tail" = last ] || printf '\nz|/z\n'
    } >"$LIST"
    fenk_run "$W" --
    check_eq "$name: exit status" 0 "$rc"
    check_file "$name: standard output" "" "$T/o"
    if [ "$n" = 65535 ]; then
      check_file "$name: no log line" "" "$T/e"
      if [ "$tail" = z ]; then check_input "$name: names" a L z; else check_input "$name: names" a L; fi
    else
      check_log "$name: log line" "read $LIST: line 2: token too long"
      check_input "$name: earlier names" a
    fi
  done
  long_line 65536 >"$LIST"
  fenk_run "$W" --
  check_log "first line too long: log line" "read $LIST: line 1: token too long"
  check_input "first line too long: the working directory" "${CWD_DIRS[@]}"
  # A comment and an empty line count as lines too.
  { printf '# c\n\n'; long_line 65536; printf '\nz|/z\n'; } >"$LIST"
  fenk_run "$W" --
  check_log "third line too long: log line" "read $LIST: line 3: token too long"
  check_input "third line too long: the working directory" "${CWD_DIRS[@]}"
  { printf 'a|/a\n'; long_line 65536; } >"$T/long.list"
  fenk_run "$W" -- < <(cat "$T/long.list")
  check_log "second line of standard input too long: log line" \
    "read /dev/stdin: line 2: token too long"
  check_input "second line of standard input too long: earlier names" a

  # A HOME whose path holds controls: the log line names the list file with
  # signs in their place, on one line, and nothing raw reaches the terminal.
  local home=$T/h$'\e]0;T\a\nx' list
  list=$home/.config/fenk/list
  mkdir -p "$home/.config/fenk"
  for row in "line too long:line 1: token too long" "list file a directory:is a directory"; do
    name="HOME with controls, ${row%%:*}"
    rm -rf "$list"
    if [ "${row%%:*}" = "line too long" ]; then long_line 65536 >"$list"; else mkdir "$list"; fi
    fenk_run "$W" HOME="$home" --
    check_eq "$name: exit status" 0 "$rc"
    check_log "$name: log line" "read $T/h␛]0;T␇␊x/.config/fenk/list: ${row#*:}"
    no_controls "$name: standard error" "$T/e"
    check_input "$name: the working directory" "${CWD_DIRS[@]}"
  done
  rm -rf "$home"
}

test_browse() {
  local b=$T/b
  mkdir -p "$b/plain" "$b/.hidden" "$b/with blank" "$b/pi|pe" "$b/line"$'\n'"feed" "$b/nested/inner"
  : >"$b/file"
  ln -s plain "$b/tolink"
  ln -s nothing "$b/broken"
  ln -s file "$b/tofile"
  # A line feed inside a name is shown as the sign U+240A, on one line.
  local want=("$b/plain" "$b/.hidden" "$b/with blank" "$b/pi|pe" "$b/line"$'\xe2\x90\x8a'"feed" "$b/tolink" "$b/nested")
  finder_prints '' 1
  local row
  # working directory => argument
  for row in "$T=>b" "$T=>b/" "$T=>./b//" "$b=>." "$b=>$b" "$b=>$b/nested/.." "$T=>b/nested/../../b" "$b/plain=>.."; do
    fenk_run "${row%%=>*}" -- "${row#*=>}"
    check_run "browse ${row#*=>} in ${row%%=>*}" 0 "" ""
    check_input "browse ${row#*=>} in ${row%%=>*}: candidates" "${want[@]}"
  done

  finder_prints "$b/with blank"$'\n'
  fenk_run "$T" -- b
  check_run "browse: a name with a blank chosen" 0 "$b/with blank" ""
  # Two output lines are looked up as one name: the name holding a line feed.
  finder_prints "$b/line"$'\nfeed\n'
  fenk_run "$T" -- b
  check_run "browse: a name with a line feed chosen" 0 "$b/line"$'\nfeed' ""

  # Each subdirectory is one candidate line, and picking that line prints
  # the real path: a line feed in the name is shown as a sign, white space
  # at an edge is kept. A name that a shown line would look like keeps its
  # line, and the shown one gets a number.
  local n=$T/nl e=$T/edge lf=$'\n' sign=$'\xe2\x90\x8a' nbsp=$'\xc2\xa0'
  mkdir -p "$n/new${lf}line" "$n/plain" "$e/tail " "$e/tail" "$e/nbsp$nbsp" "$e/x${sign}y" "$e/x${lf}y"
  finder_prints '' 1
  fenk_run "$T" -- nl
  check_input "browse nl: two candidate lines" "$n/new${sign}line" "$n/plain"
  fenk_run "$T" -- edge
  check_input "browse edge: candidates" "$e/tail " "$e/tail" "$e/nbsp$nbsp" "$e/x${sign}y" "$e/x${sign}y (2)"
  # directory => finder output => printed path
  for row in "nl=>$n/new${sign}line$lf=>$n/new${lf}line" "nl=>$n/plain$lf=>$n/plain" \
    "edge=>$e/tail $lf=>$e/tail " "edge=>$e/tail$lf=>$e/tail" "edge=>$e/nbsp$nbsp$lf=>$e/nbsp$nbsp" \
    "edge=> $e/tail $lf=>$e/tail" "edge=>$e/x${sign}y$lf=>$e/x${sign}y" \
    "edge=>$e/x${sign}y (2)$lf=>$e/x${lf}y"; do
    local dir=${row%%=>*} out=${row#*=>}
    out=${out%%=>*}
    finder_prints "$out"
    fenk_run "$T" -- "$dir"
    check_run "browse $dir: the finder prints $(printf %q "$out")" 0 "${row##*=>}" ""
  done

  # A name that is not valid UTF-8 is offered with each byte outside it as
  # "\x" and its two hex digits, on a line that leads back to the real path;
  # a name that spells that form keeps its line, and the other gets a
  # number. What fzf answers for such a byte, U+FFFD, leads nowhere.
  local u=$T/u8 e9=$'\xe9' e8=$'\xe8' fffd=$'\xef\xbf\xbd'
  mkdir -p "$u/caf$e9" "$u/caf$e8" "$u/caf\\xe9"
  finder_prints '' 1
  fenk_run "$T" -- u8
  check_input "browse u8: candidates" "$u/caf\\xe9 (2)" "$u/caf\\xe8" "$u/caf\\xe9"
  # finder output => printed path
  for row in "$u/caf\\xe9 (2)$lf=>$u/caf$e9" "$u/caf\\xe8$lf=>$u/caf$e8" "$u/caf\\xe9$lf=>$u/caf\\xe9" \
    "$u/caf$e8$lf=>$u/caf$e8" "$u/caf$fffd$lf=>"; do
    finder_prints "${row%%=>*}"
    fenk_run "$T" -- u8
    check_run "browse u8: the finder prints $(printf %q "${row%%=>*}")" 0 "${row#*=>}" ""
  done

  # ".." is taken by the path's text: after a link, it removes the link's name.
  local c=$T/c
  mkdir -p "$c/deep/x/y"
  ln -s deep/x "$c/lnk"
  finder_prints '' 1
  fenk_run "$c" -- lnk/..
  check_run "browse: .. after a link" 0 "" ""
  check_input "browse: .. after a link: candidates" "$c/deep" "$c/lnk"

  # The root: one leading slash.
  mapfile -t want < <(find / -mindepth 1 -maxdepth 1 -xtype d)
  fenk_run "$W" -- /
  check_run "browse /" 0 "" ""
  check_input "browse /: candidates" "${want[@]}"
  fenk_run "$W" -- //
  check_input "browse //: candidates" "${want[@]}"

  # A working directory reached through a link: PWD names it when it is
  # absolute and is that same directory; otherwise the system's path is used.
  mkdir -p "$T/real/w/sub" "$T/other/decoy"
  ln -s real "$T/ln"
  rm -f "$LIST"
  for row in "PWD=$T/ln/w:.:$T/ln/w/sub" "PWD=$T/ln/w::$T/ln/w/sub" "PWD=$T/ln/w:sub/..:$T/ln/w/sub" \
    "PWD=$T/other:.:$T/real/w/sub" "PWD=.:.:$T/real/w/sub" "-PWD:.:$T/real/w/sub" \
    "PWD=$T/ln/w/:.:$T/ln/w/sub"; do
    local env=${row%%:*} arg want1=${row##*:}
    arg=${row#*:}
    arg=${arg%:*}
    if [ -n "$arg" ]; then fenk_run "$T/ln/w" "$env" -- "$arg"; else fenk_run "$T/ln/w" "$env" --; fi
    check_run "working directory by link, $env, argument '$arg'" 0 "" ""
    check_input "working directory by link, $env, argument '$arg': candidates" "$want1"
  done
}

# Runs as an unprivileged user: permissions that root would pass by. A list
# file or a directory that exists and cannot be read is named in one log
# line, with the system's reason; the run goes on as it would without it.
test_unprivileged() {
  local FENK_BUILT=$FENK
  local F=$T/fn u=$T/u
  fake_fzf "$F"
  chmod 777 "$F"
  mkdir -p "$u/noread/s" "$u/nosearch/s" "$u/cwd/c1" "$u/home/.config/fenk" "$u/loop/.config/fenk" \
    "$u/shut/.config/fenk"
  printf 'secret|/v/secret\n' | tee "$u/home/.config/fenk/list" >"$u/shut/.config/fenk/list"
  chmod 000 "$u/home/.config/fenk/list" "$u/shut/.config" "$u/noread"
  ln -s list "$u/loop/.config/fenk/list"
  chmod 444 "$u/nosearch"
  # A working directory whose path is longer than the system takes, reached
  # a part at a time.
  local part deep=$u/deep i
  part=$(printf '%0200d' 0)
  mkdir "$deep"
  (cd "$deep" && for ((i = 0; i < 22; i++)); do mkdir "$part/" && cd "$part" || exit; done && mkdir c1)
  for ((i = 0; i < 22; i++)); do deep+=/$part; done
  finder_prints '' 1
  WRAP=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  # The build may lie where the unprivileged user cannot reach (under /root):
  # then that user runs a copy. (Under qemu, FENK finds the emulator and the
  # arm64 binary beside itself, where that user can reach them.)
  local FENK=$FENK
  "${WRAP[@]}" test -x "$FENK" || { FENK=$u/fenk && cp "$FENK_BUILT" "$FENK"; }
  local row name dir home arg message
  # case => working directory => HOME => argument => log message => candidates
  for row in \
    "list file mode 000=>$u/cwd=>$u/home=>=>read $u/home/.config/fenk/list: permission denied=>$u/cwd/c1" \
    "list path a link loop=>$u/cwd=>$u/loop=>=>read $u/loop/.config/fenk/list: too many levels of symbolic links=>$u/cwd/c1" \
    "list file in a closed folder=>$u/cwd=>$u/shut=>=>read $u/shut/.config/fenk/list: permission denied=>$u/cwd/c1" \
    "no list file=>$u/cwd=>$u/none=>=>=>$u/cwd/c1" \
    "directory mode 000=>$u/cwd=>$u/none=>$u/noread=>open $u/noread: permission denied=>" \
    "directory mode 000, relative=>$u=>$u/none=>noread/=>open $u/noread: permission denied=>" \
    "working directory mode 000=>$u/noread=>$u/none=>=>open $u/noread: permission denied=>" \
    "directory readable, not searchable=>$u/cwd=>$u/none=>$u/nosearch=>=>" \
    "working directory over the path limit=>DEEP=>$u/none=>=>open $deep: file name too long=>" \
    "working directory over the path limit, browsed=>DEEP=>$u/none=>.=>open $deep: file name too long=>"; do
    IFS=$'\x1f' read -r name dir home arg message want <<<"${row//=>/$'\x1f'}"
    if [ "$dir" = DEEP ]; then
      # Half the way here, the rest as fenk's own working directory.
      cd "$u/deep" && for ((i = 0; i < 11; i++)); do cd "$part" || break; done
      dir=.
      for ((i = 0; i < 11; i++)); do dir+=/$part; done
    fi
    if [ -n "$arg" ]; then fenk_run "$dir" HOME="$home" -- "$arg"; else fenk_run "$dir" HOME="$home" --; fi
    cd "$T" || return
    check_eq "$name: exit status" 0 "$rc"
    check_file "$name: standard output" "" "$T/o"
    if [ -n "$message" ]; then
      check_log "$name: log line" "$message"
    else
      check_file "$name: no log line" "" "$T/e"
    fi
    if [ -n "$want" ]; then check_input "$name: candidates" "$want"; else check_input "$name: no candidates"; fi
  done
  WRAP=()
  chmod 755 "$u/noread" "$u/nosearch" "$u/shut/.config"
}

test_finder_process() {
  local elsewhere=$T/fp/elsewhere empty=$T/fp/empty
  mkdir -p "$elsewhere/sub" "$empty"
  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  finder_prints $'alpha\n'
  # An extra inherited descriptor, and the list file that fenk holds open.
  # The user's fzf options reach the finder as they are, in its environment.
  fenk_run "$W" PWD="$W" X_ODD=$'a b\nc' EMPTY= FZF_DEFAULT_OPTS="--multi --read0 --height 40%" -- \
    3</etc/passwd 4>"$T/extra"
  check_run "finder process" 0 "/v/alpha" ""
  check_file "finder argv" "$F/bin/fzf"$'\n'"$FINDER_ARGS" "$F/args"
  local fds
  finder_fds "$F/fds"
  fds=$REPLY
  check_eq "finder descriptors" "0 pipe 1 pipe 2 $T/e " "$fds"
  check_eq "finder input and output are two pipes" 2 "$(cut -d' ' -f2 "$F/fds" | sort -u | grep -c pipe)"
  check_file "finder working directory" "$W"$'\n' "$F/cwd"
  # The shell that runs the stand-in sets PWD itself, so it is left out.
  printf '%s\0' "${ENVV[@]}" | grep -zv '^PWD=' | sort -z >"$T/env.want"
  grep -zv '^PWD=' "$F/env" | sort -z >"$T/env.got"
  if cmp -s "$T/env.want" "$T/env.got"; then ok; else
    fail "finder environment" "$(diff <(tr '\0' '\n' <"$T/env.want") <(tr '\0' '\n' <"$T/env.got") | tr '\n' ' ')"
  fi

  # Browsing leaves the working directory as it is, and holds no descriptor.
  fenk_run "$W" -- "$elsewhere"
  check_file "finder working directory, browsing elsewhere" "$W"$'\n' "$F/cwd"
  finder_fds "$F/fds"
  fds=$REPLY
  check_eq "finder descriptors, browsing" "0 pipe 1 pipe 2 $T/e " "$fds"

  # Signals ignored or blocked in fenk are not so in the finder.
  local start=(perl -MPOSIX -e '
    sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGUSR1, SIGTERM)) or die;
    $SIG{INT} = $SIG{PIPE} = $SIG{HUP} = "IGNORE"; exec @ARGV or die')
  if "${start[@]}" grep -Eq '^Sig(Ign|Blk):\s*0+$' /proc/self/status; then
    fail "finder signals" "the set-up left no signal ignored or blocked"
  else ok; fi
  # The usual stand-in's shell keeps the ignored signals it inherits but
  # clears its signal mask as it starts; perl keeps the mask but ignores SIGFPE
  # itself. So the ignored set comes from the one, the mask from the other.
  mkdir -p "$T/sig"
  cat >"$T/sig/fzf" <<'PL'
#!/usr/bin/perl
open(my $status, '<', '/proc/self/status') or die;
open(my $out, '>', "$ENV{FAKE_FZF_DIR}/signals") or die;
print $out grep { /^SigBlk:/ } <$status>;
close $out;
{ local $/; <STDIN>; }
print "alpha\n";
PL
  chmod 755 "$T/sig/fzf"
  local blk ign
  WRAP=("${start[@]}")
  fenk_run "$W" --
  check_run "finder signals" 0 "/v/alpha" ""
  record_field "$F/signals" SigIgn:
  ign=$REPLY
  fenk_run "$W" PATH="$T/sig:$SYSPATH" --
  check_run "finder signal mask" 0 "/v/alpha" ""
  record_field "$F/signals" SigBlk:
  blk=$REPLY
  WRAP=()
  check_eq "finder signals: none blocked" 0 "$((16#${blk:-1}))"
  # The C library's posix_spawn leaves its own two internal signals (32 and
  # 33, below SIGRTMIN) ignored in every child; no program can set those.
  # Under qemu-user a guest's signals 32 and 33 are the host's 34 and 35,
  # and the host's own 32 and 33 are out of the guest's reach, left as the
  # emulator found them (under make test, ignored): any of the four may be.
  local internal=0x180000000
  [ -z "${FENK_UNDER_QEMU:-}" ] || internal=0x780000000
  check_eq "finder signals: none ignored" 0 "$((16#${ign:-1} & ~internal))"

  # Process group and controlling terminal are fenk's own.
  fenk_pty "$W" --
  check_run "finder on a terminal" 0 "/v/alpha" ""
  local pg tt
  mapfile -t pg <"$F/pgid"
  mapfile -t tt <"$F/tty"
  check_eq "finder process group" "${pg[1]}" "${pg[0]}"
  check_eq "finder terminal" "${tt[1]}" "${tt[0]}"
  if [ "${tt[0]:-0}" != 0 ]; then ok; else fail "finder terminal" "no terminal in the pseudo-terminal run"; fi

  # One entry: the input is that name alone.
  set_list 'solo|/v/solo'
  finder_prints $'solo\n'
  fenk_run "$W" --
  check_run "one entry" 0 "/v/solo" ""
  check_file "one entry: input" "solo" "$F/input"
  # An empty table: the finder still runs, on empty input.
  finder_prints '' 1
  fenk_run "$W" -- "$empty"
  check_run "empty table" 0 "" ""
  check_file "empty table: input" "" "$F/input"
}

test_finder_answers() {
  set_list $'alpha|/v/alpha\nbeta|/v/beta\na b|/v/a b\nx |/v/x-blank\nx|/v/x\nraw|/a b/$HOME/ \nempty|\nzw\xe2\x80\x8b|/v/zw\n\xa0lone|/v/lone\n lead|/v/lead\ntrail |/v/trail\ntab\t|/v/tab\nnbsp\xc2\xa0|/v/nbsp\n |/v/blank\n'
  local row out status want
  # finder output => its status => printed value
  for row in \
    $'alpha\n=>0=>/v/alpha' \
    'alpha=>0=>/v/alpha' \
    $'alpha\n=>130=>' \
    '=>130=>' \
    $'alpha\n=>1=>' \
    $'alpha\n=>2=>' \
    $' \t alpha \r\n\n=>0=>/v/alpha' \
    $'\v\falpha\f\v=>0=>/v/alpha' \
    $'\xc2\xa0alpha\xe3\x80\x80\n=>0=>/v/alpha' \
    $'\xe2\x80\xa8alpha\xc2\x85\xe2\x80\xa9\n=>0=>/v/alpha' \
    $'\xe1\x9a\x80\xe2\x80\x80alpha\xe2\x80\x8a\xe2\x80\xaf\xe2\x81\x9f\n=>0=>/v/alpha' \
    $'zw\xe2\x80\x8b\n=>0=>/v/zw' \
    $'\xa0lone\n=>0=>/v/lone' \
    $'\x85alpha\n=>0=>' \
    $'x \n=>0=>/v/x-blank' \
    $'x\n=>0=>/v/x' \
    $' x \n=>0=>/v/x' \
    $'x \n\n=>0=>/v/x' \
    $' lead\n=>0=>/v/lead' \
    $'trail \n=>0=>/v/trail' \
    'trail =>0=>/v/trail' \
    $'tab\t\n=>0=>/v/tab' \
    $'nbsp\xc2\xa0\n=>0=>/v/nbsp' \
    $' \n=>0=>/v/blank' \
    $'  beta\t\n=>0=>/v/beta' \
    $'a b\n=>0=>/v/a b' \
    $'raw\n=>0=>/a b/$HOME/ ' \
    $'empty\n=>0=>' \
    $'ALPHA\n=>0=>' \
    $'unknown\n=>0=>' \
    $' \r\n=>0=>' \
    $'alpha\nbeta\n=>0=>'; do
    out=${row%%=>*}
    status=${row#*=>}
    want=${status#*=>}
    status=${status%%=>*}
    finder_prints "$out" "$status"
    fenk_run "$W" --
    check_run "finder prints $(printf %q "$out"), status $status" 0 "$want" ""
  done

  finder_runs $'printf \'alpha\\n\'; kill -9 $$'
  fenk_run "$W" --
  check_run "finder killed after printing" 0 "" ""

  finder_runs $'printf \'warn \\033[1m\\r\\n\\377\' >&2; printf \'alpha\\n\''
  fenk_run "$W" --
  check_run "finder's standard error passed through" 0 "/v/alpha" $'warn \e[1m\r\n\xff'
}

test_big() {
  local big=$T/big.list
  seq 200000 | sed 's,.*,/a/rather/long/path/to/some/directory/number/&|/v&,' >"$big"
  cut -d'|' -f1 "$big" >"$T/big.names"
  finder_prints $'/a/rather/long/path/to/some/directory/number/123456\n'
  fenk_run "$W" -- < <(cat "$big")
  check_run "large candidate text" 0 "/v123456" ""
  check_input_file "large candidate text: reaches the finder whole" "$T/big.names"
  # The finder closes its input unread and chooses: the rest is dropped.
  finder_runs $'exec <&-\nprintf \'%s\\n\' /a/rather/long/path/to/some/directory/number/7'
  touch "$F/early"
  fenk_run "$W" -- <"$big"
  check_run "finder closing its input early" 0 "/v7" ""
}

test_path() {
  local F=$T/pw
  fake_fzf "$F"
  set_list 'only|/v/only'
  finder_prints $'only\n'
  # An fzf that the real finder would be, had fenk a default PATH: with one
  # entry it prints that one without asking.
  local row cwd path
  # working directory => PATH (unset when "-")
  for row in "$F/bin=>-" "$F/bin=>" "$F/bin=>.:$F/bin:$SYSPATH" "$F/bin=>:$F/bin:$SYSPATH" \
    "$F/bin=>/nonexistent::$F/bin:$SYSPATH" "$F=>bin:$F/bin:$SYSPATH"; do
    cwd=${row%%=>*}
    path=${row#*=>}
    if [ "$path" = - ]; then fenk_run "$cwd" -PATH --; else fenk_run "$cwd" PATH="$path" --; fi
    check_run "PATH $path in $cwd" 0 "" ""
    check_not_run "PATH $path in $cwd: no finder"
  done

  # Not executable, or a directory: the search goes on.
  mkdir -p "$T/px/noexec" "$T/px/isdir/fzf"
  cp "$F/bin/fzf" "$T/px/noexec/fzf"
  chmod 644 "$T/px/noexec/fzf"
  fenk_run "$T" PATH="$T/px/noexec:$T/px/isdir:$F/bin:$SYSPATH" --
  check_run "PATH past a non-executable fzf and a directory" 0 "/v/only" ""
  check_file "PATH past a non-executable fzf and a directory: finder" "$F/bin/fzf"$'\n'"$FINDER_ARGS" "$F/args"

  # The finder's directory alone on PATH (a finder that needs no other program).
  mkdir -p "$T/solo"
  printf '#!/bin/sh\nwhile IFS= read -r l || [ -n "$l" ]; do last=$l; done\nprintf "%%s\\n" "$last"\n' >"$T/solo/fzf"
  chmod 755 "$T/solo/fzf"
  fenk_run "$W" PATH="$T/solo" --
  check_run "PATH holding only the finder" 0 "/v/only" ""
}

test_standard_streams() {
  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  # Writing the result into a pipe without a reader ends fenk by SIGPIPE.
  WRAP=(perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; close $w;
    $SIG{PIPE} = "DEFAULT"; exec @ARGV or die')
  finder_prints $'alpha\n'
  fenk_run "$W" -- cfg
  check_eq "reader gone, cfg: killed by SIGPIPE" 141 "$rc"
  fenk_run "$W" --
  check_eq "reader gone, a value chosen: killed by SIGPIPE" 141 "$rc"
  finder_prints '' 1
  fenk_run "$W" --
  check_eq "reader gone, nothing chosen: exit status" 0 "$rc"
  WRAP=()

  # Closed standard streams read and write as the null device.
  finder_runs $'printf \'alpha\\n\'; readlink /proc/$PPID/fd/1 >"$d/parent"'
  fenk_exec "$W" -- >&- 2>"$T/e"
  rc=$?
  check_eq "standard output closed: exit status" 0 "$rc"
  check_file "standard output closed: fenk's output is the null device" $'/dev/null\n' "$F/parent"
  check_file "standard output closed: no message" "" "$T/e"
  check_eq "standard output closed: finder descriptors" "0 pipe 1 pipe 2 $T/e " \
    "$(finder_fds "$F/fds"; echo "$REPLY")"
  fenk_exec "$W" -- cfg >&- 2>"$T/e"
  check_eq "standard output closed, cfg: exit status" 2 "$?"

  # With standard error closed, the log line goes nowhere, not to the finder.
  rm -f "$LIST"
  mkdir "$LIST"
  finder_prints "$W/w1"$'\n'
  fenk_exec "$W" -- >"$T/o" 2>&-
  rc=$?
  check_eq "standard error closed: exit status" 0 "$rc"
  check_file "standard error closed: output" "$W/w1" "$T/o"
  check_input "standard error closed: candidates" "${CWD_DIRS[@]}"
  check_eq "standard error closed: finder descriptors" "0 pipe 1 pipe 2 /dev/null " \
    "$(finder_fds "$F/fds"; echo "$REPLY")"
  rm -rf "$LIST"

  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  finder_prints '' 1
  fenk_exec "$W" -- <&- >&- 2>&-
  check_eq "all standard streams closed: exit status" 0 "$?"
  check_input "all standard streams closed: the list's names" alpha beta
}

# A hook sets _FENK_MARK for fenk alone: every run that ends as the protocol
# says then writes a line feed and a full stop after its output, so that the
# line feeds a path ends in survive the shell's command substitution. The
# finder never sees the variable; a run that ends in a panic writes no mark.
test_mark() {
  local D=$T/mk nl=$'\n'
  mkdir -p "$D/plain" "$D/lf$nl$nl"
  set_list $'alpha|/v/alpha\nbeta|/v/beta\n'
  mark() {
    local name=$1 status=$2 out=$3
    shift 3
    fenk_run "$W" "$@"
    check_run "$name" "$status" "$out" ""
  }
  finder_prints $'alpha\n'
  mark "mark after a chosen entry" 0 "/v/alpha$nl." _FENK_MARK=1 --
  check_eq "mark: the finder's environment" "" "$(tr '\0' '\n' <"$F/env" | grep '^_FENK_MARK')"
  # The other hooks' mark of a run by dir, which shapes no output.
  finder_prints $'alpha\n'
  fenk_run "$W" _FENK_HOOK=1 --
  check_run "_FENK_HOOK after a chosen entry" 0 /v/alpha ""
  check_eq "_FENK_HOOK: the finder's environment" "" "$(tr '\0' '\n' <"$F/env" | grep '^_FENK_HOOK')"
  mark "mark set but empty" 0 "/v/alpha$nl." _FENK_MARK= --
  # The finder shows the line feeds of a name as U+240A.
  finder_prints "$D/lf␊␊$nl"
  mark "mark after a name ending in line feeds" 0 "$D/lf$nl$nl$nl." _FENK_MARK=1 -- "$D"
  finder_prints '' 130
  mark "mark alone when nothing is chosen" 0 "$nl." _FENK_MARK=1 --
  mark "mark after cfg" 2 "$LIST$nl." _FENK_MARK=1 -- cfg
  fenk_run "$W" _FENK_MARK=1 -- hook nosuchshell
  check_eq "no mark after a panic: exit status" 2 "$rc"
  check_file "no mark after a panic: standard output" "" "$T/o"
}

# With _FENK_TCSH (tcsh's directory stack) fenk answers tcsh's hook with the
# commands that act on its output, and exits 0 whatever the output was: the
# hook runs in tcsh's command substitution, where a failure ends tcsh -e.
# The commands themselves are proven in tcsh (hook_in_shell.sh).
test_tcsh() {
  # A message is written with echo, or, where echo would change it (signs
  # under no locale here), with printenv.
  local say="set _fenk_r; echo 'Switching to" shown=$'\xe2\x90\x9b'
  local sayenv="set _fenk_r; setenv _fenk_m 'Switching to"
  # In a session of its own, with no terminal: fenk tells no pipe into dir
  # at tcsh's prompt (which it hands back) from the runs here, whatever
  # terminal the tests themselves run on.
  local wrap=("${WRAP[@]}")
  WRAP=(setsid "${wrap[@]}")
  local print="; printenv _fenk_m; unsetenv _fenk_m;"
  set_list $'alpha|/v/it\'s\nbeta|rel\nesc|/v/e\e[1m\n'
  finder_prints $'alpha\n'
  fenk_run "$W" _FENK_TCSH=/h --
  check_run "tcsh: a chosen entry" 0 "$say /v/it'\\''s... '; pushd '/v/it'\\''s'"$'\n' ""
  check_eq "tcsh: the finder's environment" "" "$(tr '\0' '\n' <"$F/env" | grep '^_FENK_TCSH')"
  finder_prints $'beta\n'
  fenk_run "$W" _FENK_TCSH=/h --
  check_run "tcsh: a relative entry" 0 "$say rel... '; pushd './rel'"$'\n' ""
  # A control in the path, or in the stack only: the message shows signs,
  # the helper script writes why the path cannot be entered, and fenk, run
  # again with _FENK_DIRS on the stack that pushd left, the stack.
  finder_prints $'esc\n'
  fenk_run "$W" _FENK_TCSH=/h --
  check_eq "tcsh: a control in a missing path" 0 "$rc"
  case $(cat "$T/o") in
    "$sayenv /v/e${shown}[1m... '$print sh -c "*" _fenk_fail '/v/e${shown}[1m: No such file or directory.'") ok ;;
    *) fail "tcsh: a control in a missing path" "$(cat -v "$T/o")" ;;
  esac
  finder_prints $'beta\n'
  mkdir -p "$W/rel"
  fenk_run "$W" _FENK_TCSH=$'/h /x\x7f' --
  case $(cat "$T/o") in
    "$say rel... '; pushd './rel' >& /dev/null; if (! \$?pushdsilent) env _FENK_DIRS=1 fenk \$dirstack:q") ok ;;
    *) fail "tcsh: a control in the stack" "$(cat -v "$T/o")" ;;
  esac
  rmdir "$W/rel"
  # A list piped into dir, read to its end before fenk looks whose the
  # terminal is: the finder gets its names, the list file none, and a line
  # over the limit ends the list with its log line, as when fenk reads the
  # pipe itself.
  finder_prints $'piped\n'
  fenk_run "$W" _FENK_TCSH=/h -- < <(printf 'piped|/v/p\nother|/v/o\n')
  check_run "tcsh: a piped list" 0 "$say /v/p... '; pushd '/v/p'"$'\n' ""
  check_input "tcsh: a piped list: the finder's names" piped other
  finder_prints $'piped\n'
  fenk_run "$W" _FENK_TCSH=/h -- < <(printf 'piped|/v/p\n'; head -c 70000 /dev/zero | tr '\0' x; echo)
  check_eq "tcsh: a piped list with a long line: standard output" \
    "$say /v/p... '; pushd '/v/p'" "$(cat "$T/o")"
  check_input "tcsh: a piped list with a long line: the finder's names" piped
  check_log "tcsh: a piped list with a long line" 'read /dev/stdin: line 2: token too long'
  finder_prints '' 130
  fenk_run "$W" _FENK_TCSH=/h --
  check_run "tcsh: nothing chosen" 0 $'set _fenk_r\n' ""
  fenk_run "$W" _FENK_TCSH=/h -- cfg
  check_eq "tcsh: cfg: exit status" 0 "$rc"
  case $(cat "$T/o") in
    "set _fenk_r; sh -c "*" _fenk_edit '$LIST'") ok ;;
    *) fail "tcsh: cfg" "$(cat -v "$T/o")" ;;
  esac
  # Run with _FENK_DIRS, fenk writes its arguments, the stack, as pushd
  # does, with "~" for HOME and signs for controls, and runs no finder.
  # Each row: what it is, HOME, the entries (each ending in a tab), the line
  # written.
  local row what home rest line entries
  for row in $'home and controls|/v|/v/a b\t/v\t/w\x1b]0;x\x07\t/c\xc2\x9b\t|~/a b ~ /w\xe2\x90\x9b]0;x\xe2\x90\x87 /c\xe2\x90\xa6 ' \
    $'no home||/v\t|/v ' $'a line feed|/v|/vv/\n\t|/vv/\xe2\x90\x8a '; do
    what=${row%%|*} rest=${row#*|}
    home=${rest%%|*} rest=${rest#*|}
    line=${rest##*|}
    mapfile -td $'\t' entries < <(printf %s "${rest%|*}")
    fenk_run "$W" _FENK_DIRS=1 ${home:+"HOME=$home"} -- "${entries[@]}"
    check_run "tcsh: the stack, $what" 0 "$line"$'\n' ""
    check_not_run "tcsh: the stack, $what: no finder"
  done
  # A panic writes its message and no commands, with status 0.
  fenk_run "$W" _FENK_TCSH=/h -- hook nosuchshell
  check_eq "tcsh: a panic: exit status" 0 "$rc"
  check_file "tcsh: a panic: standard output" "" "$T/o"
  if grep -q '^panic: ' "$T/e"; then ok; else fail "tcsh: a panic: message" "$(cat "$T/e")"; fi
  WRAP=("${wrap[@]}")
}

# With _FENK_SHOWN=nul or lf (the rc and es hooks) fenk answers a chosen path
# that holds a control byte as three fields: its shown form, why a change of
# directory to it fails, and the path, separated by a NUL or a line feed.
# Every other answer stays as it is, the status too; the finder never sees
# the variable.
test_shown() {
  local D=$T/sa nl=$'\n' esc=$'\e[1m'
  mkdir -p "$D/plain" "$D/e$esc" "$D/lf$nl$nl"
  set_list "alpha|/v/alpha${nl}esc|/v/e$esc$nl"
  # NAME STATUS OUT VAR=VALUE... -- ARG...: OUT with each NUL as "@".
  shown_case() {
    local name=$1 status=$2 out=$3
    shift 3
    fenk_run "$W" "$@"
    local part at=
    while IFS= read -r -d '' part; do at+=$part@; done <"$T/o"
    check_eq "$name: exit status" "$status" "$rc"
    check_eq "$name: standard output" "$out" "$at$part"
  }
  local sep val
  for val in nul lf; do
    [ "$val" = nul ] && sep=@ || sep=$nl
    finder_prints $'alpha\n'
    shown_case "$val: a plain path" 0 /v/alpha _FENK_SHOWN=$val --
    check_eq "$val: the finder's environment" "" "$(tr '\0' '\n' <"$F/env" | grep '^_FENK_SHOWN')"
    finder_prints $'esc\n'
    shown_case "$val: a missing path with a control" 0 \
      "/v/e␛[1m${sep}No such file or directory$sep/v/e$esc" _FENK_SHOWN=$val --
    finder_prints "$D/e$esc$nl"
    shown_case "$val: a path with a control, entered" 0 \
      "$D/e␛[1m${sep}Permission denied$sep$D/e$esc" _FENK_SHOWN=$val -- "$D"
    finder_prints "$D/lf␊␊$nl"
    shown_case "$val: a path ending in line feeds" 0 \
      "$D/lf␊␊${sep}Permission denied$sep$D/lf$nl$nl" _FENK_SHOWN=$val -- "$D"
    finder_prints '' 130
    shown_case "$val: nothing chosen" 0 "" _FENK_SHOWN=$val --
    shown_case "$val: cfg" 2 "$LIST" _FENK_SHOWN=$val -- cfg
    shown_case "$val: a panic" 2 "" _FENK_SHOWN=$val -- hook nosuchshell
    if grep -q '^panic: ' "$T/e"; then ok; else fail "$val: a panic: message" "$(cat "$T/e")"; fi
  done
  # Any other value is taken as lf; with the sh hook's mark, the mark comes last.
  finder_prints $'esc\n'
  shown_case "another value" 0 "/v/e␛[1m${nl}No such file or directory$nl/v/e$esc" _FENK_SHOWN= --
  shown_case "with the mark" 0 "/v/e␛[1m@No such file or directory@/v/e$esc$nl." \
    _FENK_SHOWN=nul _FENK_MARK=1 --
  # With _FENK_SHOW=TEXT (the PowerShell hook, for a message of its own)
  # fenk answers TEXT shown and does nothing else, whatever the arguments
  # and the other variables: no finder, no hook, status 0.
  # NAME TEXT OUT VAR=VALUE... -- ARG...
  show_case() {
    local name=$1 text=$2 out=$3
    shift 3
    finder_prints $'alpha\n'
    fenk_run "$W" _FENK_SHOW="$text" "$@"
    check_eq "show, $name: exit status" 0 "$rc"
    check_file "show, $name: standard output" "$out" "$T/o"
    check_file "show, $name: standard error" "" "$T/e"
    check_not_run "show, $name: no finder"
  }
  show_case "a plain text" "Cannot find path '/a b'." "Cannot find path '/a b'." --
  show_case "controls" "'/o$esc'${nl}x"$'\x7f\xc2\x9b' "'/o␛[1m'␊x␡␦" --
  show_case "not UTF-8, kept" $'x\xffy\a' $'x\xffy'"␇" --
  show_case "beside the mark, browsing" "a$nl" "a␊" _FENK_MARK=1 -- "$D"
  show_case "beside _FENK_SHOWN, the hook command" "a$nl" "a␊" _FENK_SHOWN=nul _FENK_HOOK=1 -- \
    hook nosuchshell
  # A stack as xonsh's pushd prints it, line feeds at the end included.
  show_case "a stack" $'stack /a\e[1m /b\n\xc2\x9b\x7f\xff /c\n\n' "stack /a␛[1m /b␊␦␡"$'\xff'" /c␊␊" --
  # The arguments and a list on standard input change nothing.
  show_case "beside arguments" "/a b" "/a b" -- cfg "$D"
}

only_selected
test_dispatch
test_stdin_kinds
test_list_file
test_list_format
test_browse
test_unprivileged
test_finder_process
test_finder_answers
test_big
test_path
test_standard_streams
test_mark
test_tcsh
test_shown
finish
