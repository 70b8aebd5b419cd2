# fenk's hook for es: defines dir.
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
fn dir {
	# es splits a backquote's output into words at $ifs; with no separators
	# the path stays one word, blanks and line feeds included.
	stdout = `` '' {fenk $*}
	if {~ $bqstatus 2} {
		# EDITOR is a command line, as other tools take it ("code --wait").
		# A path that starts with "-" or "+" would read as an option: "./"
		# keeps it a path.
		local (target = $stdout; editor = $EDITOR) {
			if {~ $stdout -* +*} {target = ./^$stdout}
			if {~ $#editor 0 || ~ $editor ''} {editor = vi}
			eval $editor '$target'
		}
	} {~ $#stdout 0} {
		echo -n 'How are we doing @'
		uptime
	} {
		echo 'Switching to '^$stdout
		cd $stdout
	}
}
