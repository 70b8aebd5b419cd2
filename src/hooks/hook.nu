# fenk's hook for nushell: defines dir and its short forms d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.

# --wrapped passes every argument on as it is, flags included; --env keeps
# the change of directory.
def --env --wrapped dir [...args: string] {
  # sh runs fenk and writes its status on a line after its output: a status
  # that is not 0 is then an answer, not an error, and fenk's standard error,
  # where fzf draws, is left alone (complete would take it).
  let run = {|| ^sh -c 'fenk "$@"; printf "\n%s" "$?"' _fenk ...$args }
  # A list piped into dir goes to fenk; without one, fenk has the shell's
  # standard input.
  let list = $in
  let res = if $list == null { do $run } else { $list | do $run }
  # A string in nushell is UTF-8: other output comes as binary, a path that
  # no nushell command can enter.
  if ($res | describe) == 'binary' {
    error make {msg: 'dir: fenk printed a path that is not UTF-8, which nushell cannot enter'}
  }
  let stat = ($res | split row "\n" | last)
  let out = ($res | str replace -r '\n[0-9]*$' '')
  if $out == '' { return }
  # "-", "~" and "+" at the start of a path mean more to cd or an editor
  # than the path: "./" keeps it a path.
  let target = if ($out =~ '^[-+~]') { $'./($out)' } else { $out }
  if $stat == '2' {
    # EDITOR is a command line, as other tools take it ("code --wait"),
    # run by sh as they run it.
    ^sh -c 'eval "${EDITOR:-vi} \"$1\""' _fenk $target
    return
  }
  # cd reads a name of three dots or more as that many levels up ("..." is
  # ../..): such a path is refused rather than followed elsewhere.
  if ($target | path split | any {|name| $name =~ '^\.{3,}$' }) {
    error make {msg: $'cd: a name of dots in ($out) would lead elsewhere'}
  }
  print $'Switching to ($out)... '
  cd $target
}

def --env --wrapped d [...args: string] { dir ...$args }
def --env --wrapped "d." [...args: string] { dir . ...$args }
def --env --wrapped "d.." [...args: string] { dir .. ...$args }
