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
		# keeps it a path. The list file's folder is made when missing, so
		# that the editor can save the file.
		local (target = $stdout; editor = $EDITOR) {
			if {! ~ $#stdout 0} {
				if {! ~ $stdout /*} {target = ./^$stdout}
				sh -c '[ -d "${1%/*}" ] || mkdir -p -- "${1%/*}"' _fenk $target >[2] /dev/null
			}
			if {~ $#editor 0 || ~ $editor ''} {editor = vi}
			eval $editor '$target'
		}
	} {~ $#stdout 0} {
		echo -n 'How are we doing @'
		# Without uptime (a slim container) the line ends there: a command
		# that is not found would raise an error, which abandons the rest of
		# the command line.
		let (up = <={access -n uptime -1 -xf $path}) {
			if {~ $#up 0} {
				echo
			} {
				uptime
			}
		}
	} {
		# A relative path is relative to where the user stands: "./" keeps
		# cdpath from leading it elsewhere.
		local (target = $stdout; task = /proc/self/task/*) {
			if {! ~ $stdout /*} {target = ./^$stdout}
			# es runs each command of a pipe, "cmd | dir", and a backquote in
			# a child of the shell, whose change of directory ends with it: a
			# child is a process other than $pid (the shell), and there dir
			# claims no change for the shell. (Without /proc, dir takes itself
			# for the shell.)
			if {~ $#pid 0 || ~ $task /proc/self/task/^$pid '/proc/self/task/*'} {
				_fenk_say 'Switching to ' $stdout ''
				_fenk_cd $target
			} {
				_fenk_cd $target
				_fenk_say 'dir: a subshell entered ' $stdout '; the shell stays where it is' >[1=2]
			}
		}
	}
}

# A name is shown with each control byte as a sign: a C0 control or DEL as
# its Control Pictures sign (U+2400 plus the byte, U+2421), a C1 control in
# UTF-8 (C2 80 to C2 9F) as U+2426; every other byte as it is. Only a name
# with controls pays for awk. (The patterns below hold the raw bytes 01-1F
# and 7F, and C2 followed by 80-9F.)

# _fenk_say BEFORE TEXT AFTER: writes BEFORE, TEXT as it is shown, AFTER and
# a line feed.
fn _fenk_say before text after {
	if {~ $text *[-]* *Â[€-Ÿ]*} {
		_fenk_show line $before $text $after
	} {
		echo $before^$text^$after
	}
}

# _fenk_cd PATH: cd PATH. A change that fails raises an error whose message
# would hold a name with controls raw: it is raised again, the name shown.
fn _fenk_cd dest {
	if {~ $dest *[-]* *Â[€-Ÿ]*} {
		catch @ e src msg {
			if {~ $e error} {
				throw error $src `` '' {_fenk_show '' '' $^msg ''}
			}
			throw $e $src $msg
		} {
			cd $dest
		}
	} {
		cd $dest
	}
}

# _fenk_show MODE BEFORE TEXT AFTER: writes BEFORE, TEXT as it is shown and
# AFTER, then a line feed when MODE is "line".
fn _fenk_show mode before text after {
	local (LC_ALL = C) {awk 'BEGIN {
		for (b = 1; b < 256; b++) byte[sprintf("%c", b)] = b
		s = ARGV[3]
		for (i = 1; i <= length(s); i++) {
			c = substr(s, i, 1)
			b = byte[c]
			n = byte[substr(s, i + 1, 1)]
			if (b < 32) c = sprintf("\342\220%c", 128 + b)
			else if (b == 127) c = "\342\220\241"
			else if (b == 194 && n >= 128 && n < 160) { c = "\342\220\246"; i++ }
			out = out c
		}
		printf "%s%s%s%s", ARGV[2], out, ARGV[4], ARGV[1] == "line" ? "\n" : ""
	}' $mode $before $text $after}
}
