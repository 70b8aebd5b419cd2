# fish completion for fenk. The first word is a command word (cfg, hook) or
# a directory; after "hook" comes a shell name; fenk ignores further words.
# The shell names are those `fenk hook` accepts (tests/completion_test.sh
# checks that each completion script lists the same ones).
complete -c fenk -f
complete -c fenk -n 'test (count (commandline -opc)) -eq 1' -a cfg -d "print the list file's path"
complete -c fenk -n 'test (count (commandline -opc)) -eq 1' -a hook -d 'print a shell hook'
complete -c fenk -n 'test (count (commandline -opc)) -eq 1' -a '(__fish_complete_directories (commandline -ct))'
complete -c fenk -n 'set -l w (commandline -opc); test (count $w) -eq 2; and test "$w[2]" = hook' \
    -a 'sh fish es rc pwsh tcsh elvish xonsh nu'
