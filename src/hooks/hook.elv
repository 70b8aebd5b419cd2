# fenk's hook for elvish: defines dir and its short forms d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
use str

fn dir {|@args|
  # Every status but 0 is an exception: fenk's status is caught as an
  # answer. When fenk cannot be run, the shell's report is shown and the
  # empty output is taken as nothing chosen. The output is read whole, so
  # that a line feed inside a path stays in it.
  var stat = 0
  var out = (try { fenk $@args } catch e {
      if (has-key $e[reason] exit-status) {
        set stat = $e[reason][exit-status]
      } else {
        show $e >&2
      }
  } | slurp)
  if (==s $out '') { return }
  # A path that starts with "-" or "+" would read as an option; "./" keeps
  # it a path.
  var target = $out
  if (or (str:has-prefix $out -) (str:has-prefix $out +)) { set target = ./$out }
  if (==s $stat 2) {
    # EDITOR is a command line, as other tools take it ("code --wait"), run
    # by sh as they run it.
    sh -c 'eval "${EDITOR:-vi} \"\$1\""' _fenk $target
    return
  }
  echo 'Switching to '$out'... '
  cd $target
}

# eval runs this text in a namespace of its own that is thrown away: the
# functions are added to the interactive one.
edit:add-var dir~ $dir~
edit:add-var d~ $dir~
edit:add-var d.~ {|@args| dir . $@args }
edit:add-var d..~ {|@args| dir .. $@args }
