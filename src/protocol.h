#ifndef FENK_PROTOCOL_H_
#define FENK_PROTOCOL_H_

#include <optional>
#include <string>
#include <string_view>

// The protocol between fenk and the hook scripts of hooks/, written down
// here once; the hooks point to it.
//
// A hook's dir runs fenk with dir's own arguments, passes its standard input
// and standard error through, and captures standard output (the answer) and
// the exit status:
//
//   status 0, a path   change to that directory; a relative path is
//                      relative to where the user stands (the hooks put
//                      "./" before it, so that no cdpath leads it elsewhere)
//   status 0, nothing  nothing was chosen, or picking failed; each hook says
//                      so its own way (rc, es and fish with their "How are
//                      we doing @" line and uptime), or says nothing
//   status 2, a path   `cfg`: open that file, the list file, in the editor
//                      (EDITOR, a command line; vi where it is unset or
//                      empty; notepad first under PowerShell), making its
//                      folder first when missing
//   status 2, nothing  fenk ended with its fatal error, which it has said on
//                      standard error; the hook does what it does with an
//                      empty output
//
// Any other status is taken as 0. A message of a hook that names a path
// shows its control bytes as signs (Shown, show.h), and no error of the
// shell may write such a name raw.
//
// The variables a hook sets in the environment of the fenk it runs, for that
// fenk alone; fenk unsets each at its start, so the finder never sees it:
//
//   _FENK_HOOK=1     every hook: fenk is run by a hook's dir. The hook
//                    command then writes no hook (which dir would take for a
//                    path) but one line on standard error saying how to get
//                    it, and ends with status 0, as when nothing was chosen.
//                    _FENK_MARK and _FENK_TCSH say the same.
//   _FENK_MARK=1     the sh hook, whose command substitution drops the line
//                    feeds at the end of a path: the answer (a path, or
//                    nothing) is followed by a line feed and a full stop,
//                    which the hook removes.
//   _FENK_TCSH=STACK the tcsh hook, STACK being tcsh's directory stack: the
//                    answer is the tcsh commands that act on the run's answer
//                    and status as above, and the status is always 0 (see
//                    tcsh.h). tcsh's command substitution drops empty lines,
//                    and under tcsh -e a status 2 there ends the shell.
//   _FENK_DIRS=1     the tcsh hook again, in the commands fenk answered it
//                    with, after a pushd where the path or the stack holds a
//                    control byte (pushd writes a C1 control raw): fenk's
//                    arguments are the directory stack that pushd left,
//                    which fenk writes as pushd would, with signs
//                    (TcshStack, tcsh.h); it runs no finder and exits 0.
//   _FENK_SHOWN=nul  the rc and es hooks, which have no means to show a
//   _FENK_SHOWN=lf   name with signs, nor to cut a text at a place: a path
//                    answered with status 0 that holds a control byte is
//                    answered as three fields (ShownAnswer below), the
//                    path's shown form first and the path last, separated
//                    by a NUL byte (nul: rc, whose backquote always splits
//                    at one) or by a line feed (lf: es, which splits at one
//                    with %fsplit). A path without a control byte holds
//                    neither separator and is answered as it is: a hook
//                    tells the two apart by the separator alone, and the
//                    common jump costs it nothing more. The hook's
//                    messages name the path by the first field ("Switching
//                    to SHOWN"), and where its change of directory fails it
//                    says so with the second, naming the first, in place of
//                    the shell's own message. The answer with status 2, and
//                    _FENK_MARK's mark after the fields, stay as they are.
//                    The sh, fish, nushell, elvish and xonsh hooks set lf
//                    too, so that no hook holds a copy of the rule of Shown;
//                    fish and elvish word a failed change in their shell's
//                    own words, with the shown name.
//   _FENK_STACK=TEXT the sh hook, where its shell writes the directory stack
//                    after a pushd (bash; zsh at its prompt, unless
//                    pushd_silent is set): TEXT is the stack before the
//                    change, its entries joined by blanks. Where TEXT, the
//                    path or the directory the path leads to (links
//                    resolved) holds a control byte, a path answered under
//                    _FENK_SHOWN comes as the three fields even when it
//                    holds none itself (its shown form is then the path):
//                    the hook then changes directory without the shell's
//                    stack print, and writes the stack itself, through
//                    _FENK_SHOW. Otherwise, and where TEXT is empty (the
//                    shell writes no stack), the answer is as without it.
//   _FENK_SHOW=TEXT  the sh, PowerShell and xonsh hooks, before they write a
//                    text that did not come from fenk and may hold a
//                    control character: the directory stack that the sh
//                    hook's shell or xonsh's pushd prints, a message of the
//                    PowerShell hook's own, or of PowerShell's or .NET's,
//                    naming a path or the folder where dir stands. fenk does
//                    nothing else, and answers TEXT shown (ShowAnswer below),
//                    with no line feed added, and status 0, whatever its
//                    arguments and standard input. The PowerShell hook runs
//                    it from "/", as the folder where dir stands may be
//                    gone, and writes the message as fenk gave it.
//   _FENK_PART=NAME  the PowerShell hook, on dir's first call at the prompt:
//                    fenk does nothing else, and answers the rest of the
//                    hook, its compiled-in file hooks/NAME (dir.ps1, dir's
//                    body, which a fresh shell would take tens of
//                    milliseconds to parse as it starts), with status 0;
//                    nothing for a name it does not hold.

namespace fenk {

// The answer to a hook that set _FENK_SHOWN, for a run that chose `path`
// (status 0): `path` itself when it is empty, or holds no control byte
// and `fields` is false; else its shown form (Shown, show.h), `sep`, what
// to say when a change of directory to it fails (WhyNotEntered, or
// "Permission denied" where nothing stands in the way), `sep`, and `path`
// to its end. The first two fields hold no control byte, so neither a NUL
// nor a line feed.
std::string ShownAnswer(std::string_view path, char sep, bool fields = false);

// True where the directory stack that a shell writes after its change to
// `path` may hold a control byte: `stack` (the stack before the change, as
// _FENK_STACK gives it), `path` or the directory `path` leads to, links
// resolved, does.
bool StackHoldsControl(std::string_view path, std::string_view stack);

// The answer to a hook that set _FENK_SHOW, or nothing where no hook did:
// the variable's text shown (Shown, show.h), which holds no control byte,
// so no line feed either. Unsets the variable.
std::optional<std::string> ShowAnswer();

// The answer to a hook that set _FENK_PART, or nothing where no hook did:
// the compiled-in file that the variable names under hooks/ (FolderData,
// hook.h), empty where there is none. Unsets the variable.
std::optional<std::string> PartAnswer();

// Why a change of directory to `path` fails, in the system's words, read
// from what is there now ("No such file or directory", a dangling link
// too; "Not a directory"; "Permission denied"; ...); empty where nothing
// stands in the way.
std::string WhyNotEntered(std::string_view path);

}  // namespace fenk

#endif  // FENK_PROTOCOL_H_
