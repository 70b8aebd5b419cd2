# fenk's hook for fish: defines dir and the abbreviations d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.

# fish reads config.fish for scripts too: dir is defined for the shell at
# its prompt alone, so that a script gets the dir program.
status is-interactive; or return

function dir
    # Read whole, so that a line feed inside a path does not split it, and
    # in a pipe, where fenk gets dir's standard input (a command substitution
    # would not give it). _FENK_HOOK tells fenk that dir runs it.
    _FENK_HOOK=1 fenk $argv | read -lz stdout
    set -l stat $pipestatus[1]
    # A relative path is relative to where the user stands: "./" keeps
    # CDPATH from leading it elsewhere, and a leading "-" or "+" from reading
    # as an option or a directory stack entry.
    set -l target $stdout
    if test -n "$stdout"; and not string match -q -- '/*' "$stdout"
        set target ./$stdout
    end
    if test $stat -eq 2
        # The list file's folder, when missing, so that the editor can save
        # it.
        if test -n "$stdout"
            set -l folder (path dirname -Z -- $target | string split0)
            test -d "$folder"; or mkdir -p -- "$folder" 2>/dev/null
        end
        # EDITOR is a command line, as other tools take it ("code --wait").
        set -l editor $EDITOR
        test -n "$editor"; or set editor vi
        eval $editor (string escape -- "$target")
        return
    end
    if test -z "$stdout"
        echo -n 'How are we doing @ '
        # Without uptime (a slim container) the line ends there.
        if command -q uptime
            uptime
        else
            echo
        end
        return
    end
    if not string match -qr -- '[\x00-\x1f\x7f-\x9f]' "$stdout"
        echo "Switching to $stdout"
        pushd $target
        return
    end
    # A name with controls is shown as signs: here, and in place of the
    # message of cd, which would write it raw.
    echo 'Switching to '(_fenk_shown $stdout)
    pushd $target 2>/dev/null; and return
    set -l shown (_fenk_shown $target)
    if not test -e "$target"
        echo "cd: The directory '$shown' does not exist" >&2
    else if not test -d "$target"
        echo "cd: '$shown' is not a directory" >&2
    else
        echo "cd: Permission denied: '$shown'" >&2
    end
    return 1
end

# _fenk_shown TEXT: writes TEXT with each control as a sign, and a line feed:
# a C0 control or DEL as its Control Pictures sign (U+2400 plus the byte,
# U+2421), a C1 control (U+0080 to U+009F, two bytes in UTF-8) as U+2426.
# Bytes that are no UTF-8 pass unchanged.
function _fenk_shown
    # Line feeds first: a command substitution splits at them.
    set -l text (string replace -a -- \n \u240a $argv[1])
    set -l b 1
    while test $b -lt 32
        if test $b -ne 10
            set text (string replace -a -- (printf \\x(printf %02x $b)) \
                (printf \\u(printf %04x (math 0x2400 + $b))) $text)
        end
        set b (math $b + 1)
    end
    string replace -ra -- '[\x{80}-\x{9f}]' \u2426 (string replace -a -- \x7f \u2421 $text)
end

abbr -a -g d dir
abbr -a -g d. dir .
abbr -a -g d.. dir ..

# "dir <Tab>" completes directory names alone (and, the hook evaluated
# again, still once each).
complete -c dir -e
complete -c dir -f -a '(__fish_complete_directories (commandline -ct))'
