#ifndef FENK_TCSH_H_
#define FENK_TCSH_H_

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fenk {

// fenk's side of tcsh's hook, the part of the hook protocol (protocol.h)
// that tcsh alone speaks. The hook itself is hooks/hook.tcsh; what tcsh
// cannot do itself (write to standard error, run EDITOR as a command line,
// pipe a text's exact bytes) is the helper script hooks/tcsh.sh, which
// the answers below run.
//
// tcsh's hook reads fenk only through tcsh's own command substitution, which
// drops empty lines, and under tcsh -e a command there that fails ends the
// shell. So for tcsh fenk writes, in place of its output, the tcsh commands
// that act on that output and its exit status as the hooks do, and exits 0.
// tcsh's pushd shows a C0 control as ^X but writes a C1 control raw: where
// the path or the stack holds a control, those commands have fenk itself
// write the stack that pushd leaves, with signs (TcshStack).

// The run of fenk for tcsh's hook, when it set _FENK_TCSH or _FENK_DIRS
// (protocol.h), with `args`, fenk's arguments: removes the variable, does
// what it asks and gives the exit status, 0. `run` runs fenk's dispatch on
// standard input's text (`input`, where it was read already, else null)
// and gives its status. Nothing when neither variable is set.
std::optional<int> RunForTcsh(std::span<char* const> args,
                              const std::function<int(const std::string* input)>& run);

// The line that tcsh's pushd writes for the directory stack `entries`, its
// working directory first: each entry, with "~" in place of `home` where it
// is `home` or under it (never for an empty `home`), and a blank, then a
// line feed; each control byte shown as a sign (Shown, show.h).
std::string TcshStack(std::span<char* const> entries, std::string_view home);

// `bytes` as one tcsh word: in single quotes, with each quote, backslash
// and exclamation mark outside them after a backslash, and each line feed
// as $'\n'. Every other byte stays as it is.
std::string TcshQuoted(std::string_view bytes);

// The tcsh commands for a run that wrote `output` and ended with `status`,
// the directory stack being `stack` (tcsh's "$dirstack", its entries joined
// by blanks): nothing chosen (empty output), open the list file in the
// editor (status 2), or say "Switching to PATH... " and pushd to it, where a
// relative PATH goes as ./PATH. When the path or the stack holds a control
// byte, the message shows it by the rule of Shown; pushd's own print of
// the stack gives way to fenk's, run with _FENK_DIRS, and where the path
// cannot be entered the helper says why on standard error and fails, in
// place of pushd. The helper's text is written into the commands.
std::string TcshAnswer(std::string_view output, int status, std::string_view stack);

// The tcsh commands that run dir again with `args`, once tcsh has the
// terminal back, on `list` (standard input's text less its final line
// feeds), which the hook's helper pipes into fenk, the directory stack
// being `stack` as for TcshAnswer. The list goes with a colon before it,
// which keeps an empty one a word in tcsh.
std::string TcshAgain(std::string_view list, std::string_view stack, std::span<char* const> args);

}  // namespace fenk

#endif  // FENK_TCSH_H_
