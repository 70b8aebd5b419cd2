# repl.elv SCRIPT: runs SCRIPT as the interactive elvish runs what is typed:
# each line in the namespace that the lines before left, with an
# edit:add-var that adds to it from the next line on (the hook adds its
# functions to the interactive namespace, which a script lacks).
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
