# fenk's hook for elvish: defines dir and its short forms d, d. and d..
# What fenk answers, with which status, is written down in fenk's sources,
# src/protocol.h: a directory to change to, a file to edit (status 2), or
# nothing when nothing was chosen.
use str

# Each function is defined before the first that calls it: elvish would
# take a name it does not know yet for a program.

# edit-list FILE: opens FILE, the list file, in the editor. EDITOR is a command
# line, as other tools take it ("code --wait"), run by sh as they run it,
# after making the list file's folder when it is missing, so that the
# editor can save the file.
fn edit-list {|file|
  if (or (str:has-prefix $file -) (str:has-prefix $file +)) { set file = ./$file }
  sh -c 'd=${1%/*}
    [ "$d" = "$1" ] || [ -d "$d" ] || mkdir -p -- "$d" 2>/dev/null
    eval "${EDITOR:-vi} \"\$1\""' _fenk $file
}

# What dir does with fenk's answer and status, in every case.
fn answer {|out stat|
  if (==s $out '') { return }
  if (==s $stat 2) {
    edit-list $out
    return
  }
  # A path with a control byte comes as three lines: its shown form, why it
  # cannot be entered, and the path itself, which may hold line feeds of
  # its own. Any other path comes alone.
  var fields = [(str:split &max=3 "\n" $out)]
  var shown target = $fields[0] $fields[-1]
  echo 'Switching to '$shown'... '
  # A path that starts with "-" or "+" would read as an option; "./" keeps
  # it a path.
  if (or (str:has-prefix $target -) (str:has-prefix $target +)) {
    set target shown = ./$target ./$shown
  }
  if (== (count $fields) 1) {
    cd $target
    return
  }
  # The exception of a change that fails would hold the name raw: dir
  # raises its own, in the same words, with the shown name.
  try {
    cd $target
  } catch {
    fail 'chdir '$shown': '(str:to-lower $fields[1])
  }
}

fn dir {|@args|
  # Every status but 0 is an exception: fenk's status is caught as an
  # answer. When fenk cannot be run, the shell's report is shown and the
  # empty output is taken as nothing chosen. The output is read whole, so
  # that a line feed inside a path stays in it. _FENK_SHOWN=lf asks fenk
  # for the shown form of a path that holds a control byte.
  var stat = 0
  var caught = $false
  var out = (try { tmp E:_FENK_HOOK = 1; tmp E:_FENK_SHOWN = lf; fenk $@args } catch e {
      set caught = $true
      if (has-key $e[reason] exit-status) {
        set stat = $e[reason][exit-status]
      } else {
        show $e >&2
      }
  } | slurp)
  # The common answer, status 0 and an absolute path that holds no control
  # (so no line feed), is told from the rest in the fewest calls: each
  # costs elvish a few page faults on every jump.
  if $caught {
    answer $out $stat
  } elif (str:contains $out "\n") {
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
