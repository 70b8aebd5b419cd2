#!/usr/bin/env bash
# Faults around fenk: finders that misbehave, closed and broken standard
# streams, and tight resource limits. fenk must end as it says it does, with
# no finder left unwaited for and none handed a descriptor or a signal
# disposition of fenk's.
. "$(dirname "$0")/lib.sh"
require timeout perl od cmp seq sed sort dd
export LC_ALL=C

exec </dev/null

SYSPATH=/usr/local/bin:/usr/bin:/bin
F=$T/f # the stand-in finder's directory
fake_fzf "$F"
H=$T/home
LIST=$H/.config/fenk/list
W=$T/w
mkdir -p "$H/.config/fenk" "$W/w1"

# fenk_run [-w WRAPPER...] -- ARG...: runs fenk in $W with the list file
# $LIST, the stand-in finder (or the one in $FINDER_BIN) first on PATH, two extra descriptors open (3 and
# 4) and SIGPIPE ignored, its output in $T/o, $T/e and $rc. It runs as the
# child of a process that adopts orphans (PR_SET_CHILD_SUBREAPER, prctl
# option 36, system call 157 on x86-64): once fenk has ended, any process
# that fenk left behind, a zombie or one still running, is its child then,
# and is named in $T/left (and ended).
REAPER='
  my $left = shift @ARGV;
  syscall(157, 36, 1, 0, 0, 0) == 0 or die "prctl: $!";
  $SIG{PIPE} = "IGNORE";
  defined(my $pid = fork) or die "fork: $!";
  if (!$pid) { exec @ARGV or die "exec: $!" }
  waitpid($pid, 0);
  my $status = $?;
  my @left;
  for my $stat (glob "/proc/[0-9]*/stat") {
    open(my $f, "<", $stat) or next;
    my $line = <$f>;
    push @left, $1 if $line =~ /^(\d+) \(.*\) \S (\d+) / && $2 == $$;
  }
  kill 9, @left;
  1 while waitpid(-1, 0) > 0;
  open(my $out, ">", $left) or die "$left: $!";
  print $out join(" ", @left);
  exit($status & 127 ? 128 + ($status & 127) : $status >> 8);'
fenk_run() {
  local wrap=()
  if [ "$1" = -w ]; then
    shift
    while [ "$1" != -- ]; do wrap+=("$1"); shift; done
  fi
  shift
  local r reset=(-r "$T/left") env=(HOME="$H" PATH="${FINDER_BIN:-$F/bin}:$SYSPATH" FAKE_FZF_DIR="$F")
  for r in args input fds signals pid parent cpu; do reset+=(-r "$F/$r"); done
  # A wrapper (a shell, perl) may add to the environment: fenk's is set
  # again after it.
  [ ${#wrap[@]} -eq 0 ] || wrap+=(env -i "${env[@]}")
  "$BOUNDED" 60 "$W" "${reset[@]}" "${env[@]}" -- perl -e "$REAPER" "$T/left" "${wrap[@]}" "$FENK" "$@" \
    >"$T/o" 2>"$T/e" 3</etc/passwd 4>"$T/extra"
  rc=$?
  return $rc
}

# check_finder NAME [STDERR]: nothing was left behind, and the finder had only
# the two pipes and fenk's standard error (STDERR, default $T/e), with SIGPIPE
# at its default.
check_finder() {
  check_file "$1: no process left behind" "" "$T/left"
  finder_fds "$F/fds"
  check_eq "$1: finder descriptors" "0 pipe 1 pipe 2 ${2:-$T/e} " "$REPLY"
  local ign
  record_field "$F/signals" SigIgn:
  ign=$REPLY
  check_eq "$1: finder SIGPIPE at its default" 0 "$((16#${ign:-1000} & 1 << 12))"
}

# finder_runs SCRIPT: the stand-in, having recorded what it sees but read
# nothing, sources SCRIPT ($d is its record directory).
finder_runs() {
  rm -f "$F/out" "$F/status"
  : >"$F/early"
  printf '%s\n' "$1" >"$F/answer"
}

# same_lines NAME WANT GOT: the finder's input GOT holds the lines of WANT, in
# any order, joined by line feeds.
same_lines() {
  local want
  mapfile -t -n 101 want <"$2"
  if [ ! -e "$3" ]; then
    fail "$1" "the finder recorded no input"
  elif ((${#want[@]} > 0 && ${#want[@]} <= 100)) && lines_are "$3" "${want[@]}"; then ok
  # Many lines: the same lines in the same order are found without sorting.
  elif [ ${#want[@]} -gt 100 ] && cmp -s "$2" <(cat "$3"; echo); then ok
  elif cmp -s <(sort "$2") <({ cat "$3"; echo; } | sort); then ok; else
    fail "$1" "finder input differs ($(wc -c <"$3") bytes)"
  fi
}

test_finder_faults() {
  # A list large enough that the finder's input is still being written when
  # the finder acts: about 4 MB of names.
  local BIG=$T/big.list
  {
    seq 300000 | sed 's,.*,entry&|/v&,'
    printf 'alpha|/v/alpha\n'
  } >"$BIG"
  cp "$BIG" "$LIST"
  local row name script want
  # name => what the finder does => what fenk prints
  for row in \
    "exits at once without reading=>exit 2=>" \
    "reads one byte, then chooses=>dd bs=1 count=1 of=/dev/null status=none; printf 'alpha\n'=>/v/alpha" \
    "killed mid-input after choosing=>dd bs=64k count=2 of=/dev/null status=none; printf 'alpha\n'; kill -9 \$\$=>" \
    "writes megabytes, reading nothing=>head -c 8M /dev/zero | tr '\\0' ' '; printf alpha; head -c 8M /dev/zero | tr '\\0' '\\n'=>/v/alpha" \
    "writes megabytes, not one of the names=>head -c 8M /dev/zero | tr '\\0' x=>"; do
    name=${row%%=>*}
    script=${row#*=>}
    want=${script#*=>}
    script=${script%%=>*}
    finder_runs "$script"
    fenk_run --
    check_run "$name" 0 "$want" ""
    check_finder "$name"
  done

  # The finder closes its output at once but goes on reading, then waits to
  # be let go: it still gets the whole input, and fenk waits for it.
  name="output closed early, finder running on"
  mkfifo "$T/held" "$T/gate"
  finder_runs "exec >&-; echo \$\$ >\"\$d/pid\"; cat >\"\$d/input\"; echo held >$T/held; read -r _ <$T/gate"
  fenk_run -- &
  local bg=$! held="" fpid parent
  held=$(timeout 30 cat "$T/held")
  fpid=$(cat "$F/pid" 2>/dev/null)
  parent=$(awk '{print $2, $3}' "/proc/$(awk '{print $4}' "/proc/$fpid/stat" 2>/dev/null)/stat" 2>/dev/null)
  echo go 1<>"$T/gate" # read-write: opening does not wait for a reader
  wait "$bg"
  rc=$?
  check_eq "$name: finder held" held "$held"
  check_eq "$name: fenk waiting while the finder runs" "(fenk) S" "$parent"
  check_run "$name" 0 "" ""
  check_finder "$name"
  cut -d'|' -f1 "$BIG" >"$T/big.names"
  same_lines "$name: the whole input" "$T/big.names" "$F/input"
}

test_slow_finder() {
  # About 50 MB of candidate text, and a finder that sleeps before it reads:
  # fenk waits for it without spinning, and the text arrives whole.
  local name="finder sleeping on 50 MB of input"
  # The list, and the names it offers, in one pass.
  L=$LIST N=$T/slow.names awk 'BEGIN {
    for (i = 1; i <= 1000000; i++) {
      n = "/a/rather/long/path/to/some/directory/number/" i
      print n "|/v" i >ENVIRON["L"]
      print n >ENVIRON["N"]
    }
  }'
  finder_runs 'cpu() { awk '"'"'{print $14 + $15}'"'"' /proc/$PPID/stat; }
before=$(cpu); sleep 2; echo $(($(cpu) - before)) >"$d/cpu"
cat >"$d/input"; printf "%s\n" /a/rather/long/path/to/some/directory/number/777'
  fenk_run --
  check_run "$name" 0 "/v777" ""
  check_finder "$name"
  local ticks
  text "$F/cpu"
  ticks=$REPLY
  if [ -n "$ticks" ] && [ "$ticks" -lt 40 ]; then ok; else
    fail "$name" "fenk used ${ticks:-?} clock ticks of processor time while the finder slept 2 s"
  fi
  same_lines "$name: the whole input" "$T/slow.names" "$F/input"
  rm -f "$T/slow.names"
}

test_closed_streams() {
  # Every combination of closed standard streams: each closed one is the null
  # device in fenk, and the finder sees the same pipes and standard error.
  printf 'alpha|/v/alpha\nbeta|/v/beta\n' >"$LIST"
  printf 'p1|/v/p1\n' >"$T/in.list"
  finder_runs $'cat >"$d/input"; for i in 0 1 2; do readlink /proc/$PPID/fd/$i; done >"$d/parent"
if grep -q p1 "$d/input"; then echo p1; else echo alpha; fi'
  local mask name closes fd
  for mask in 0 1 2 3 4 5 6 7; do
    name=closed
    closes=""
    for fd in 0 1 2; do
      ((mask & 1 << fd)) || continue
      name+=" $fd"
      closes+=" $fd>&-"
    done
    fenk_run -w bash -c "exec $closes; exec \"\$@\"" fenk -- <"$T/in.list"
    check_eq "$name: exit status" 0 "$rc"
    if ((mask & 1)); then
      printf 'alpha\nbeta\n' >"$T/want"
      ((mask & 2)) || check_file "$name: standard output" /v/alpha "$T/o"
    else
      printf 'p1\n' >"$T/want"
      ((mask & 2)) || check_file "$name: standard output" /v/p1 "$T/o"
    fi
    ((mask & 4)) || check_file "$name: standard error" "" "$T/e"
    same_lines "$name: finder input" "$T/want" "$F/input"
    for fd in 0 1 2; do
      ((mask & 1 << fd)) || continue
      check_eq "$name: fenk's $fd on the null device" /dev/null "$(sed -n "$((fd + 1))p" "$F/parent")"
    done
    if ((mask & 4)); then check_finder "$name" /dev/null; else check_finder "$name"; fi
  done
}

test_broken_pipes() {
  printf 'alpha|/v/alpha\n' >"$LIST"
  finder_runs $'printf \'alpha\\n\''
  # Standard output a pipe whose reader is gone, with SIGPIPE ignored (as
  # fenk_run starts it) or blocked: the write still ends fenk by SIGPIPE.
  local gone='pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; close $w;'
  local block='sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGPIPE)) or die;'
  local row
  for row in "ignored:" "blocked:\$SIG{PIPE} = 'DEFAULT'; $block"; do
    fenk_run -w perl -MPOSIX -e "$gone ${row#*:} exec @ARGV or die" --
    check_eq "standard output's reader gone, SIGPIPE ${row%%:*}: killed by SIGPIPE" 141 "$rc"
    check_file "standard output's reader gone, SIGPIPE ${row%%:*}: no process left behind" "" "$T/left"
    fenk_run -w perl -MPOSIX -e "$gone ${row#*:} exec @ARGV or die" -- cfg
    check_eq "standard output's reader gone, SIGPIPE ${row%%:*}, cfg: killed by SIGPIPE" 141 "$rc"
  done

  # Standard error a pipe whose reader is gone while a log line is due (the
  # list file is a directory): SIGPIPE, before any finder runs.
  rm -f "$LIST"
  mkdir "$LIST"
  fenk_run -w perl -e 'pipe(my $r, my $w) or die; close $r; open(STDERR, ">&", $w) or die;
    close $w; exec @ARGV or die' --
  check_eq "standard error's reader gone, log line due: killed by SIGPIPE" 141 "$rc"
  check_file "standard error's reader gone, log line due: standard output" "" "$T/o"
  if [ -e "$F/args" ]; then fail "standard error's reader gone, log line due" "the finder ran"; else ok; fi
  rmdir "$LIST"
}

test_limits() {
  # Too little address space for a 50 MB list, from the list file or a pipe:
  # the fatal error, and nothing on standard output. (An AddressSanitizer
  # build reserves terabytes of address space and runs under no such limit;
  # nor does fenk under qemu, where the limit binds the emulator too.)
  printf 'alpha\n' >"$F/out"
  rm -f "$F/answer" "$F/early" "$F/status"
  local name
  if [ -n "${FENK_UNDER_QEMU:-}" ]; then
    echo "SKIP 60 MB of address space (three cases): under qemu the limit binds the" \
      "emulator too, whose code buffer alone takes 128 MB" >&2
  elif ! grep -q __asan_init "$FENK"; then
    seq 1000000 | sed 's,.*,/a/rather/long/path/to/some/directory/number/&|/v&,' >"$T/huge.list"
    cp "$T/huge.list" "$LIST"
    fenk_run -w bash -c 'ulimit -v 60000 && exec "$@"' fenk --
    check_run "60 MB of address space, 60 MB list file" 2 "" $'panic: out of memory\n'
    fenk_run -w bash -c 'ulimit -v 60000 && cat "$0" 2>/dev/null | "$@"' "$T/huge.list" --
    check_run "60 MB of address space, 60 MB piped list" 2 "" $'panic: out of memory\n'
    rm -f "$T/huge.list"
    printf 'alpha|/v/alpha\nbeta|/v/beta\n' >"$LIST"
    fenk_run -w bash -c 'ulimit -v 60000 && exec "$@"' fenk --
    check_run "60 MB of address space, a short list" 0 "/v/alpha" ""
  fi

  # A file on standard input that claims 100 GB and holds only zero bytes
  # (sparse): one over-long line, noticed before much of it is read.
  truncate -s 100G "$T/sparse"
  fenk_run -w bash -c 'exec "$@" <"$0"' "$T/sparse" --
  rm -f "$T/sparse"
  check_eq "100 GB sparse file: exit status" 0 "$rc"
  check_file "100 GB sparse file: standard output" "" "$T/o"
  if grep -q ' read /dev/stdin: line 1: token too long$' "$T/e"; then ok; else
    fail "100 GB sparse file" "no log line: $(cat "$T/e")"
  fi
  printf '%s\n' "$W/w1" >"$T/want"
  same_lines "100 GB sparse file: the working directory offered" "$T/want" "$F/input"

  # Eight descriptors: the three standard streams, the list file that stays
  # open and the two pipes. A finder that needs no more than it is handed.
  local few=$T/few
  mkdir -p "$few" "$W/alpha"
  cat >"$few/fzf" <<'PL'
#!/usr/bin/perl
my $input = do { local $/; <STDIN> };
open(my $out, '>', "$ENV{FAKE_FZF_DIR}/input") or die "record: $!";
print $out $input;
print "alpha\n";
PL
  chmod 755 "$few/fzf"
  printf 'alpha|/v/alpha\nbeta|/v/beta\n' >"$LIST"
  printf 'alpha|/v/piped\n' >"$T/in.list"
  local lim=(bash -c 'exec 3<&- 4>&- && ulimit -n 8 && exec "$@"' fenk)
  FINDER_BIN=$few fenk_run -w "${lim[@]}" --
  check_run "8 descriptors, the list file" 0 "/v/alpha" ""
  printf 'alpha\nbeta\n' >"$T/want"
  same_lines "8 descriptors, the list file: finder input" "$T/want" "$F/input"
  FINDER_BIN=$few fenk_run -w bash -c 'exec 3<&- 4>&- && ulimit -n 8 && cat "$0" | "$@"' "$T/in.list" --
  check_run "8 descriptors, a piped list" 0 "/v/piped" ""
  FINDER_BIN=$few fenk_run -w "${lim[@]}" -- .
  check_run "8 descriptors, browsing" 0 "" ""
  printf '%s\n' "$W/alpha" "$W/w1" >"$T/want"
  same_lines "8 descriptors, browsing: finder input" "$T/want" "$F/input"
}

only_selected
test_finder_faults
test_slow_finder
test_closed_streams
test_broken_pipes
test_limits
finish
