# fenk's hook for nushell: defines dir and its short forms d, d. and d..
# What fenk answers, with which status, is written down in fenk's sources,
# src/protocol.h: a directory to change to, a file to edit (status 2), or
# nothing when nothing was chosen.

# --wrapped passes every argument on as it is, flags included; --env keeps
# the change of directory.
def --env --wrapped dir [...args: string] {
  # complete takes fenk's output whole, a final line feed too, and its
  # status, which is then an answer, not an error. It would take fenk's
  # standard error too, where fzf draws and fenk reports: that goes to the
  # shell's own instead. A list piped into dir goes to fenk; without one,
  # fenk has the shell's standard input. When fenk cannot be run, the
  # shell's report is shown and dir does nothing, as when nothing was
  # chosen. _FENK_SHOWN=lf asks fenk for the shown form of a path that
  # holds a control byte: such a path comes as three lines, its shown form,
  # why it cannot be entered, and the path itself, which may hold line
  # feeds of its own; any other path comes alone.
  let list = $in
  let res = try {
    if $list == null {
      _FENK_HOOK=1 _FENK_SHOWN=lf ^fenk ...$args e>> /dev/stderr | complete
    } else {
      $list | _FENK_HOOK=1 _FENK_SHOWN=lf ^fenk ...$args e>> /dev/stderr | complete
    }
  } catch {|e| print --stderr $e.rendered; null }
  if $res == null { return }
  let out = $res.stdout
  # A string in nushell is UTF-8: other output comes as binary, a path that
  # no nushell command can enter. Its shown form, decoded, names it.
  if ($out | describe) == 'binary' {
    let shown = ($out | decode utf-8 | split row -n 3 (char nl) | first)
    error make {msg: $'dir: nushell cannot enter a directory whose name is not valid in its character set: ($shown)'}
  }
  if $out == '' { return }
  if $res.exit_code == 2 {
    _fenk_edit $out
    return
  }
  let fields = ($out | split row -n 3 (char nl))
  let path = ($fields | last)
  let shown = ($fields | first)
  # "-", "~" and "+" at the start of a path mean more to cd than the path:
  # "./" keeps it a path. (No CDPATH leads nushell's cd elsewhere.)
  let target = if ($path =~ '^[-+~]') { $'./($path)' } else { $path }
  # cd reads a name of three dots or more as that many levels up ("..." is
  # ../..): such a path is refused rather than followed elsewhere.
  if ($target =~ '(^|/)\.{3,}(/|$)') {
    error make {msg: $'cd: a name of dots in ($shown) would lead elsewhere'}
  }
  # A path without control characters is printed and entered as it is.
  if ($fields | length) == 1 {
    print $'Switching to ($path)... '
    cd $target
    return
  }
  # Otherwise dir reports a failure itself, since cd's message would hold
  # the path raw. cd also drops the control characters but tab and line
  # feed from a path (it strips terminal sequences), which would lead
  # elsewhere: such a directory is refused.
  let exists = ($target | path exists)
  if $exists and ($path =~ '[\x00-\x08\x0b-\x1f]') {
    error make {msg: $'dir: nushell cannot enter a directory whose name holds control characters: ($shown)'}
  }
  print $'Switching to ($shown)... '
  # cd drops a tab or a line feed that ends the path: a "/" keeps it.
  let dest = if ($target =~ '[\t\n]$') { $'($target)/' } else { $target }
  let reason = try { cd $dest; null } catch { $fields.1 }
  if $reason != null {
    error make {msg: $'dir: cannot enter ($shown): ($reason)'}
  }
}

# _fenk_edit FILE: opens FILE, the list file, in the editor, after making
# its folder on first use, so that the editor can save the file; if it
# cannot be made, the editor says so. EDITOR is a command line, as other
# tools take it ("code --wait"), run by sh as they run it.
def _fenk_edit [file: string] {
  let target = if ($file =~ '^[-+~]') { $'./($file)' } else { $file }
  let folder = ($target | path dirname)
  if $folder != '' and not ($folder | path exists) { try { mkdir $folder } }
  ^sh -c 'eval "${EDITOR:-vi} \"$1\""' _fenk $target
}

def --env --wrapped d [...args: string] { dir ...$args }
def --env --wrapped "d." [...args: string] { dir . ...$args }
def --env --wrapped "d.." [...args: string] { dir .. ...$args }
