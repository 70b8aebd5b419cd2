# fenk's hook for elvish: defines dir and its short forms d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
use re
use str

# The controls in a name: C0, DEL, and C1 (U+0080 to U+009F, two bytes in
# UTF-8). Bytes that are no UTF-8 match none of them. As a pattern, to show
# them, and as characters, to find one without compiling a pattern on each
# jump.
var controls = '[\x00-\x1f\x7f\x{80}-\x{9f}]'
var control-chars = "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f\u0080\u0081\u0082\u0083\u0084\u0085\u0086\u0087\u0088\u0089\u008a\u008b\u008c\u008d\u008e\u008f\u0090\u0091\u0092\u0093\u0094\u0095\u0096\u0097\u0098\u0099\u009a\u009b\u009c\u009d\u009e\u009f"

# A name is shown with each control as a sign: a C0 control or DEL as its
# Control Pictures sign (U+2400 plus the byte, U+2421), a C1 control as
# U+2426. Every other byte passes unchanged.
fn shown {|text|
  re:replace $controls {|c|
    var b = (str:to-codepoints $c)
    if (< $b 0x20) {
      str:from-codepoints (+ 0x2400 $b)
    } elif (== $b 0x7f) {
      put "\u2421"
    } else {
      put "\u2426"
    }
  } $text
}

# What dir does with fenk's output and status, in every case.
fn answer {|out stat|
  if (==s $out '') { return }
  # A path that starts with "-" or "+" would read as an option; "./" keeps
  # it a path.
  var target = $out
  if (or (str:has-prefix $out -) (str:has-prefix $out +)) { set target = ./$out }
  if (==s $stat 2) {
    # EDITOR is a command line, as other tools take it ("code --wait"), run
    # by sh as they run it, after making the list file's folder when it is
    # missing, so that the editor can save the file.
    sh -c 'd=${1%/*}
      [ "$d" = "$1" ] || [ -d "$d" ] || mkdir -p -- "$d" 2>/dev/null
      eval "${EDITOR:-vi} \"\$1\""' _fenk $target
    return
  }
  if (not (str:contains-any $out $control-chars)) {
    echo 'Switching to '$out'... '
    cd $target
    return
  }
  # A name with controls is shown as signs: here, and in the exception of a
  # change that fails, which would hold it raw.
  echo 'Switching to '(shown $out)'... '
  try {
    cd $target
  } catch e {
    var why = (to-string $e[reason])
    if (and (str:has-prefix $why '<unknown ') (str:has-suffix $why '>')) {
      set why = $why[9..-1]
    }
    fail (shown $why)
  }
}

fn dir {|@args|
  # Every status but 0 is an exception: fenk's status is caught as an
  # answer. When fenk cannot be run, the shell's report is shown and the
  # empty output is taken as nothing chosen. The output is read whole, so
  # that a line feed inside a path stays in it. _FENK_HOOK tells fenk that
  # dir runs it.
  var stat = 0
  var caught = $false
  var out = (try { tmp E:_FENK_HOOK = 1; fenk $@args } catch e {
      set caught = $true
      if (has-key $e[reason] exit-status) {
        set stat = $e[reason][exit-status]
      } else {
        show $e >&2
      }
  } | slurp)
  # The common answer, status 0 and an absolute path that holds no control,
  # is told from the rest in the fewest calls: each costs elvish a few page
  # faults on every jump.
  if $caught {
    answer $out $stat
  } elif (str:contains-any $out $control-chars) {
    answer $out $stat
  } elif (str:has-prefix $out /) {
    echo 'Switching to '$out'... '
    cd $out
  } else {
    answer $out $stat
  }
}

# eval runs this text in a namespace of its own that is thrown away: the
# functions are added to the interactive one, and dir is put out, for the
# setup line to name dir in the code around it: elvish binds a command's
# name as it compiles, so rc.elv's own functions, compiled before this text
# runs, find dir only where the setup line names it.
edit:add-var dir~ $dir~
edit:add-var d~ $dir~
edit:add-var d.~ {|@args| dir . $@args }
edit:add-var d..~ {|@args| dir .. $@args }
put $dir~
