# fenk's hook for es: defines dir, which runs fenk and acts on its answer.
# What fenk answers, with which status, is written down in fenk's sources,
# src/protocol.h: a directory to change to, a file to edit (status 2), or
# nothing when nothing was chosen. Every name the hook adds starts with
# _fenk, but dir and stdout, which holds fenk's last answer.

# dir [ARG...]: fenk with the arguments, then the change of directory.
fn dir {
	# es's backquote splits the answer into words at the characters of its
	# separator, none here: a path stays one word, blanks and line feeds
	# included. _FENK_SHOWN=lf asks fenk for a path that holds a control
	# byte as three lines: the path shown with signs, why it cannot be
	# entered, the path (which may hold line feeds of its own). es passes
	# its variables on to the programs it runs.
	stdout = `` '' {local (_FENK_HOOK = 1; _FENK_SHOWN = lf) {fenk $*}}
	if {~ $bqstatus 2} {
		_fenk_edit $stdout
	} {~ $#stdout 0} {
		_fenk_idle
	} {
		# The answer cut at each line feed, empty pieces kept.
		_fenk_act <={%fsplit '
' $stdout}
	}
}

# _fenk_act SHOWN [WHY LINE...]: the change to fenk's answer, given as its
# lines: the path alone, or its shown form, the reason a change fails and
# the lines of the path. $stdout keeps the path alone, as dir leaves it.
# (No name here is path, which es ties to PATH.)
fn _fenk_act shown why lines {
	if {~ $#why 0} {
		_fenk_go $shown
	} {
		stdout = <={%flatten '
' $lines}
		_fenk_go $shown $why
	}
}

# _fenk_edit [FILE]: opens FILE, the list file, in the editor. EDITOR is a
# command line, as other tools take it ("code --wait"), vi when unset or
# empty. A path that starts with "-" or "+" would read as an option: "./"
# keeps it a path. The file's folder is made when missing, so that the
# editor can save the file.
fn _fenk_edit file {
	local (target = $file; editor = $EDITOR) {
		if {! ~ $#target 0} {
			if {! ~ $target /*} {target = ./^$target}
			sh -c '[ -d "${1%/*}" ] || mkdir -p -- "${1%/*}"' _fenk $target >[2] /dev/null
		}
		if {~ $#editor 0 || ~ $editor ''} {editor = vi}
		eval $editor '$target'
	}
}

# _fenk_idle: nothing was chosen. Without uptime (a slim container) the
# line ends after the "@": a command that is not found would raise an
# error, which abandons the rest of the command line.
fn _fenk_idle {
	echo -n 'How are we doing @'
	let (up = <={access -n uptime -1 -xf $path}) {
		if {~ $#up 0} {
			echo
		} {
			uptime
		}
	}
}

# _fenk_go SHOWN [WHY]: the change to $stdout, shown as SHOWN. A relative
# path is relative to where the user stands: "./" keeps cdpath from leading
# it elsewhere. es runs each command of a pipe, "cmd | dir", and a
# backquote in a child of the shell, whose change of directory ends with
# it: a child is a process other than $pid (the shell), and there dir
# claims no change for the shell. (Without /proc, dir takes itself for the
# shell.)
fn _fenk_go shown why {
	local (target = $stdout; task = /proc/self/task/*) {
		if {! ~ $stdout /*} {target = ./^$stdout}
		if {~ $#pid 0 || ~ $task /proc/self/task/^$pid '/proc/self/task/*'} {
			echo 'Switching to '^$shown
			_fenk_cd $target $shown $why
		} {
			_fenk_cd $target $shown $why
			echo 'dir: a subshell entered '^$shown^'; the shell stays where it is' >[1=2]
		}
	}
}

# _fenk_cd PATH SHOWN [WHY]: cd PATH. A change that fails raises an error.
# Where fenk gave a reason (WHY), PATH holds a control byte, which the
# error's message would hold raw: such an error is raised again with dir's
# own message, the name as SHOWN.
fn _fenk_cd dest shown why {
	if {~ $#why 0} {
		cd $dest
	} {
		catch @ e src msg {
			if {~ $e error} {
				throw error $src 'dir: cannot enter '^$shown^': '^$why
			}
			throw $e $src $msg
		} {
			cd $dest
		}
	}
}
