#ifndef FENK_TCSH_H_
#define FENK_TCSH_H_

#include <span>
#include <string>
#include <string_view>

namespace fenk {

// tcsh's hook reads fenk only through tcsh's own command substitution, which
// drops empty lines, and under tcsh -e a command there that fails ends the
// shell. So for tcsh fenk writes, in place of its output, the tcsh commands
// that act on that output and its exit status as the hooks do, and exits 0.

// `bytes` as one tcsh word: in single quotes, with each quote, backslash
// and exclamation mark outside them after a backslash, and each line feed
// as $'\n'. Every other byte stays as it is.
std::string TcshQuoted(std::string_view bytes);

// The tcsh commands for a run that wrote `output` and ended with `status`,
// the directory stack being `stack` (tcsh's "$dirstack", its entries joined
// by blanks): nothing chosen (empty output), open the list file in the
// editor (status 2), or say "Switching to PATH... " and pushd to it, where a
// relative PATH goes as ./PATH. When the path or the stack holds a control
// byte, the message shows it by the rule of Shown, and a helper of the hook
// prints the stack, or why the path cannot be entered, in pushd's place.
// The helpers are the sh script hooks/tcsh.sh, written into the commands.
std::string TcshAnswer(std::string_view output, int status, std::string_view stack);

// The tcsh commands that run dir again with `args`, once tcsh has the
// terminal back, on `list` (standard input's text less its final line
// feeds), which the hook's helper pipes into fenk. The list goes with a
// colon before it, which keeps an empty one a word in tcsh.
std::string TcshAgain(std::string_view list, std::span<char* const> args);

}  // namespace fenk

#endif  // FENK_TCSH_H_
