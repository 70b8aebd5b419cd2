# fenk's hook for xonsh: defines dir and its short forms d, d. and d..
# What fenk answers, with which status, is written down in fenk's sources,
# src/protocol.h: a directory to change to, a file to edit (status 2), or
# nothing when nothing was chosen.
import contextlib as _fenk_contextlib
import io as _fenk_io
import os as _fenk_os
import subprocess as _fenk_subprocess
import sys as _fenk_sys
import xonsh.jobs as _fenk_jobs

# _fenk_shown(text, env): text with its control bytes shown as signs, as
# fenk shows them (_FENK_SHOW asks it, the text its value), but for the
# line feed that ends it, as xonsh's messages end. Text that Python finds
# printable holds no control: it is kept, and the common jump runs no
# second fenk. Where fenk cannot be run, the text is left out rather than
# written raw.
def _fenk_shown(text, env):
    if not text:
        return text
    body = text[:-1] if text.endswith('\n') else text
    if body.isprintable():
        return text
    try:
        run = _fenk_subprocess.run(['fenk'], stdin=_fenk_subprocess.DEVNULL,
                                   stdout=_fenk_subprocess.PIPE,
                                   env={**env, '_FENK_SHOW': body})
    except (OSError, ValueError):
        return ''
    return _fenk_os.fsdecode(run.stdout) + text[len(body):]


def _fenk_dir(args, stdin=None):
    # fenk runs as a plain child of this shell, in its process group: fzf then
    # has the terminal, which !(...) would take from it. xonsh's variables
    # reach a child only when passed on. The output is taken as bytes, so
    # that any path survives; its status is an answer, never an error.
    # (dir runs on a thread of its own: xonsh 0.13 never starts a function
    # kept to the main thread at the end of a pipe, "cmd | dir".)
    env = ${...}.detype()
    # _FENK_SHOWN=lf asks fenk for the shown form of a path that holds a
    # control byte: such a path comes as three lines, its shown form, why
    # it cannot be entered, and the path itself, which may hold line feeds
    # of its own; any other path comes alone. Both variables are fenk's
    # alone, not the editor's.
    fenk_env = {**env, '_FENK_HOOK': '1', '_FENK_SHOWN': 'lf'}
    if stdin is not None and stdin is not _fenk_sys.stdin:
        # At the end of a pipe, "cmd | dir", the terminal is the pipe's: fzf
        # could not read it. fenk takes it for this shell's process group
        # (xonsh gives it back once the pipe has ended).
        try:
            fg = _fenk_os.tcgetpgrp(2)
        except OSError:
            fg = None
        if fg is not None and fg != _fenk_os.getpgrp():
            _fenk_jobs.give_terminal_to(_fenk_os.getpgrp())
    try:
        run = _fenk_subprocess.run(['fenk', *args], stdin=stdin,
                                   stdout=_fenk_subprocess.PIPE, env=fenk_env)
    except OSError as e:
        return None, f'xonsh: fenk: {e.strerror}\n', 0
    finally:
        _fenk_let_go(stdin)
    out = run.stdout
    if not out:
        return 0
    if run.returncode == 2:
        return _fenk_edit(out, env)
    fields = out.split(b'\n', 2)
    shown = _fenk_os.fsdecode(fields[0])
    path = fields[-1]
    # A path that starts with "-" or "+" would read as an option or as a
    # directory stack entry, and a relative one is relative to where the
    # user stands: "./" keeps both paths, as CDPATH cannot lead them
    # elsewhere.
    target = _fenk_os.fsdecode(path if path[:1] == b'/' else b'./' + path)
    # What dir writes goes back to xonsh, which writes it where dir's output
    # goes (bytes that are no UTF-8 as they came): names shown as signs, in
    # the message, pushd's print of the stack and its errors.
    said = f'Switching to {shown}... \n'
    if _fenk_os.path.isdir(target) and not _fenk_os.access(target, _fenk_os.X_OK):
        # xonsh's pushd would stay where it is, saying nothing.
        return said, f'dir: cannot enter {shown}: Permission denied\n', 1
    # The message comes first, as in the other shells: what the shell's own
    # on_chdir handlers write as pushd changes the directory is kept and
    # follows it. (Writing the message at once, before pushd, races with
    # xonsh's copy of a command's output at its prompt, which then fails.)
    hooked = _fenk_io.StringIO()
    with _fenk_contextlib.redirect_stdout(hooked):
        stack, err, status = aliases['pushd']([target])
    return (said + hooked.getvalue() + (_fenk_shown(stack, env) or ''),
            _fenk_shown(err, env), status)


# _fenk_edit(file, env): opens file, the list file, in the editor, after
# making its folder when missing, so that the editor can save it. EDITOR is
# a command line, as other tools take it ("code --wait"), run by sh as they
# run it. A path that starts with "-" or "+" would read as an option: "./"
# keeps it a path.
def _fenk_edit(file, env):
    target = _fenk_os.fsdecode(file if file[:1] == b'/' else b'./' + file)
    try:
        _fenk_os.makedirs(_fenk_os.path.dirname(target), exist_ok=True)
    except OSError:
        pass
    return _fenk_subprocess.run(
        ['sh', '-c', 'eval "${EDITOR:-vi} \\"\\$1\\""', '_fenk', target],
        env=env).returncode


# _fenk_let_go(stdin): a redirected file, "dir < list", reaches dir as a
# second file object on xonsh's own descriptor, which would close it under
# xonsh when dropped ("Bad file descriptor" once dir has ended): this one is
# closed here, and the descriptor given back to xonsh's.
def _fenk_let_go(stdin):
    try:
        if stdin is None or stdin is _fenk_sys.stdin or not stdin.seekable():
            return
        fd = stdin.fileno()
        if fd <= 2:
            return
        keep = _fenk_os.dup(fd)
    except (OSError, ValueError):
        return
    try:
        stdin.close()
    except OSError:
        pass
    _fenk_os.dup2(keep, fd)
    _fenk_os.close(keep)


aliases['dir'] = _fenk_dir
aliases['d'] = _fenk_dir
aliases['d.'] = ['dir', '.']
aliases['d..'] = ['dir', '..']


# Alone on its line, "dir" is Python's built-in function to xonsh, not a
# command: such a line runs the command instead. Evaluated again, the hook
# replaces its handler rather than adding one.
def _fenk_bare_dir(cmd, **kwargs):
    return '![dir]\n' if cmd.strip() == 'dir' else cmd


for _fenk_handler in [h for h in events.on_transform_command
                      if getattr(h, '__name__', '') == '_fenk_bare_dir']:
    events.on_transform_command.discard(_fenk_handler)
events.on_transform_command(_fenk_bare_dir)
