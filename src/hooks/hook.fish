# fenk's hook for fish: defines dir and the abbreviations d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
function dir
    # Read whole, so that a line feed inside a path does not split it, and
    # in a pipe, where fenk gets dir's standard input (a command substitution
    # would not give it).
    fenk $argv | read -lz stdout
    set -l stat $pipestatus[1]
    # A path that starts with "-" or "+" would read as an option or as a
    # directory stack entry; "./" keeps it a path.
    set -l target $stdout
    string match -qr -- '^[-+]' "$stdout"; and set target ./$stdout
    if test $stat -eq 2
        # EDITOR is a command line, as other tools take it ("code --wait").
        set -l editor $EDITOR
        test -n "$editor"; or set editor vi
        eval $editor (string escape -- "$target")
        return
    end
    if test -z "$stdout"
        echo -n 'How are we doing @ '
        uptime
        return
    end
    echo "Switching to $stdout"
    pushd $target
end

abbr -a -g d dir
abbr -a -g d. dir .
abbr -a -g d.. dir ..

# "dir <Tab>" completes directory names alone (and, the hook evaluated
# again, still once each).
complete -c dir -e
complete -c dir -f -a '(__fish_complete_directories (commandline -ct))'
