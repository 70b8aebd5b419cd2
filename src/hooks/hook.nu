# fenk's hook for nushell: defines dir and its short forms d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.

# A name as dir shows it: each C0 control as its Control Pictures sign
# (U+2400 plus the code), DEL as U+2421, a C1 control as U+2426.
def _fenk_shown [name: string] {
  1..31 | reduce --fold $name {|c, s| $s | str replace --all (char --integer $c) (char --integer (0x2400 + $c)) }
  | str replace --all (char --integer 0x7f) (char --integer 0x2421)
  | str replace --all --regex '[\x{80}-\x{9f}]' (char --integer 0x2426)
}

# --wrapped passes every argument on as it is, flags included; --env keeps
# the change of directory.
def --env --wrapped dir [...args: string] {
  # complete takes fenk's output whole, a final line feed too, and its
  # status, which is then an answer, not an error. It would take fenk's
  # standard error too, where fzf draws and fenk reports: that goes to the
  # shell's own instead. A list piped into dir goes to fenk; without one,
  # fenk has the shell's standard input. When fenk cannot be run, the
  # shell's report is shown and dir does nothing, as when nothing was
  # chosen. _FENK_HOOK tells fenk that dir runs it.
  let list = $in
  let res = try {
    if $list == null {
      _FENK_HOOK=1 ^fenk ...$args e>> /dev/stderr | complete
    } else {
      $list | _FENK_HOOK=1 ^fenk ...$args e>> /dev/stderr | complete
    }
  } catch {|e| print --stderr $e.rendered; null }
  if $res == null { return }
  let out = $res.stdout
  # A string in nushell is UTF-8: other output comes as binary, a path that
  # no nushell command can enter.
  if ($out | describe) == 'binary' {
    let shown = (_fenk_shown ($out | decode utf-8))
    error make {msg: $'dir: nushell cannot enter a directory whose name is not valid in its character set: ($shown)'}
  }
  if $out == '' { return }
  # "-", "~" and "+" at the start of a path mean more to cd or an editor
  # than the path: "./" keeps it a path. (No CDPATH leads nushell's cd
  # elsewhere.)
  let target = if ($out =~ '^[-+~]') { $'./($out)' } else { $out }
  if $res.exit_code == 2 {
    # The list file's folder is made on first use, so that the editor can
    # save the file; if it cannot be made, the editor says so.
    let folder = ($target | path dirname)
    if $folder != '' and not ($folder | path exists) { try { mkdir $folder } }
    # EDITOR is a command line, as other tools take it ("code --wait"),
    # run by sh as they run it.
    ^sh -c 'eval "${EDITOR:-vi} \"$1\""' _fenk $target
    return
  }
  # cd reads a name of three dots or more as that many levels up ("..." is
  # ../..): such a path is refused rather than followed elsewhere.
  if ($target =~ '(^|/)\.{3,}(/|$)') {
    error make {msg: $'cd: a name of dots in (_fenk_shown $out) would lead elsewhere'}
  }
  # A path without control characters is printed and entered as it is.
  if not ($out =~ '[\x00-\x1f\x7f\x{80}-\x{9f}]') {
    print $'Switching to ($out)... '
    cd $target
    return
  }
  # Otherwise it is shown with signs, and dir reports a failure itself,
  # since cd's message would hold the path raw. cd also drops the control
  # characters but tab and line feed from a path (it strips terminal
  # sequences), which would lead elsewhere: such a directory is refused.
  let shown = (_fenk_shown $out)
  let exists = ($target | path exists)
  if $exists and ($out =~ '[\x00-\x08\x0b-\x1f]') {
    error make {msg: $'dir: nushell cannot enter a directory whose name holds control characters: ($shown)'}
  }
  print $'Switching to ($shown)... '
  # cd drops a tab or a line feed that ends the path: a "/" keeps it.
  let dest = if ($target =~ '[\t\n]$') { $'($target)/' } else { $target }
  let reason = if not $exists {
    'No such file or directory'
  } else {
    try { cd $dest; null } catch {
      if ($target | path type) == 'file' { 'Not a directory' } else { 'Permission denied' }
    }
  }
  if $reason != null {
    error make {msg: $'dir: cannot enter ($shown): ($reason)'}
  }
}

def --env --wrapped d [...args: string] { dir ...$args }
def --env --wrapped "d." [...args: string] { dir . ...$args }
def --env --wrapped "d.." [...args: string] { dir .. ...$args }
