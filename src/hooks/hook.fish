# fenk's hook for fish: defines dir and the abbreviations d, d. and d..
# What fenk answers, with which status, is written down in fenk's sources,
# src/protocol.h: a directory to change to, a file to edit (status 2), or
# nothing when nothing was chosen.

# fish reads config.fish for scripts too: dir is defined for the shell at
# its prompt alone, so that a script gets the dir program.
status is-interactive; or return

function dir
    # Read whole, so that a line feed inside a path does not split it, and
    # in a pipe, where fenk gets dir's standard input (a command substitution
    # would not give it). _FENK_SHOWN=lf asks fenk for the shown form of a
    # path that holds a control byte.
    _FENK_HOOK=1 _FENK_SHOWN=lf fenk $argv | read -lz answer
    set -l stat $pipestatus[1]
    if test $stat -eq 2
        _fenk_edit $answer
        return
    end
    if test -z "$answer"
        echo -n 'How are we doing @ '
        # Without uptime (a slim container) the line ends there.
        if command -q uptime
            uptime
        else
            echo
        end
        return
    end
    # A path with a control byte comes as three lines: its shown form, why
    # it cannot be entered, and the path itself, which may hold line feeds
    # of its own. Any other path comes alone.
    set -l fields (string split -m 2 \n -- $answer)
    set -l target $fields[-1]
    set -l shown $fields[1]
    echo "Switching to $shown"
    # A relative path is relative to where the user stands: "./" keeps
    # CDPATH from leading it elsewhere, and a leading "-" or "+" from reading
    # as an option or a directory stack entry.
    if not string match -q -- '/*' "$target"
        set target ./$target
        set shown ./$shown
    end
    if test (count $fields) -eq 1
        pushd $target
        return
    end
    # The message of a failed cd would write the name raw: dir says it in
    # cd's words, with the shown name.
    pushd $target 2>/dev/null; and return
    if not test -e "$target"
        echo "cd: The directory '$shown' does not exist" >&2
    else if not test -d "$target"
        echo "cd: '$shown' is not a directory" >&2
    else
        echo "cd: Permission denied: '$shown'" >&2
    end
    return 1
end

# _fenk_edit [FILE]: opens FILE, the list file, in the editor, after making
# its folder when missing, so that the editor can save it. EDITOR is a
# command line, as other tools take it ("code --wait"); vi when unset or
# empty.
function _fenk_edit
    set -l target $argv[1]
    if test -n "$target"
        string match -q -- '/*' "$target"; or set target ./$target
        set -l folder (path dirname -Z -- $target | string split0)
        test -d "$folder"; or mkdir -p -- "$folder" 2>/dev/null
    end
    set -l editor $EDITOR
    test -n "$editor"; or set editor vi
    eval $editor (string escape -- "$target")
end

abbr -a -g d dir
abbr -a -g d. dir .
abbr -a -g d.. dir ..

# "dir <Tab>" completes directory names alone (and, the hook evaluated
# again, still once each).
complete -c dir -e
complete -c dir -f -a '(__fish_complete_directories (commandline -ct))'
