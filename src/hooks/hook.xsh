# fenk's hook for xonsh: defines dir and its short forms d, d. and d..
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to.
import os as _fenk_os
import subprocess as _fenk_subprocess


def _fenk_dir(args, stdin=None):
    # fenk runs as a plain child of this shell, in its process group: fzf then
    # has the terminal, which !(...) would take from it. xonsh's variables
    # reach a child only when passed on. The output is taken as bytes, so
    # that any path survives; its status is an answer, never an error.
    # (dir runs on a thread of its own: xonsh 0.13 never starts a function
    # kept to the main thread at the end of a pipe, "cmd | dir".)
    env = ${...}.detype()
    try:
        run = _fenk_subprocess.run(['fenk', *args], stdin=stdin,
                                   stdout=_fenk_subprocess.PIPE, env=env)
    except OSError as e:
        return None, f'xonsh: fenk: {e.strerror}\n', 0
    out = run.stdout
    if not out:
        return 0
    # A path that starts with "-" or "+" would read as an option or as a
    # directory stack entry; "./" keeps it a path.
    target = _fenk_os.fsdecode(b'./' + out if out[:1] in (b'-', b'+') else out)
    if run.returncode == 2:
        # EDITOR is a command line, as other tools take it ("code --wait"),
        # run by sh as they run it.
        return _fenk_subprocess.run(
            ['sh', '-c', 'eval "${EDITOR:-vi} \\"\\$1\\""', '_fenk', target],
            env=env).returncode
    # What dir writes goes back to xonsh, which writes it where dir's output
    # goes (bytes that are no UTF-8 as they came).
    stack, err, status = aliases['pushd']([target])
    return f'Switching to {_fenk_os.fsdecode(out)}... \n{stack or ""}', err, status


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
