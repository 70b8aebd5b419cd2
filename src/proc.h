#ifndef FENK_PROC_H_
#define FENK_PROC_H_

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fenk {

// Why running a child failed; callers only test for its presence.
struct ProcError {
  std::string what;
};

// Gives the next piece of a child's input; an empty piece ends the input. A
// piece stays valid until the next call.
using InputSource = std::function<std::string_view()>;

// Runs fzf with the options -0 and -1 as execWith does, its input taken from
// `next`, and gives its output untrimmed: the chosen line as it stands, with
// its line feed. Options after those undo the user's FZF_DEFAULT_OPTS that
// would change the lines offered or the answer's form (--multi, --read0,
// --header-lines and the like); the others stay in force.
std::expected<std::string, ProcError> Fuzz(const InputSource& next);

// Runs `command` (program, then arguments) as a child with `data` as its
// standard input, collecting its standard output while the input is written;
// standard error is shared. The child gets descriptors 0-2 only, default
// signal dispositions and an empty signal mask, and keeps our process group,
// terminal, environment and working directory. It is always waited for.
// Gives the trimmed output; an error when the program is not found, cannot be
// started, or ends by a signal or with a non-zero status. A child that closes
// its input early is no error by itself.
std::expected<std::string, ProcError> execWith(std::string_view data,
                                               const std::vector<std::string>& command);

// As above, the input taken piece by piece from `next` as the child reads it.
std::expected<std::string, ProcError> execWith(const InputSource& next,
                                               const std::vector<std::string>& command);

// As above, but gives the output untrimmed, as the child wrote it.
std::expected<std::string, ProcError> execRaw(const InputSource& next,
                                              const std::vector<std::string>& command);

// The path at which `name` would be run: `name` itself when it holds "/",
// else the first executable non-directory file of that name in the
// directories of $PATH. Nothing when PATH is unset or empty, when no
// directory holds it, or when the first that does is a relative path.
std::expected<std::string, ProcError> LookPath(std::string_view name);

// `text` without the Unicode White_Space characters, read as UTF-8, at both
// ends. A byte that is not part of a valid UTF-8 sequence is never space.
std::string_view TrimSpace(std::string_view text);

}  // namespace fenk

#endif  // FENK_PROC_H_
