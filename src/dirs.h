#ifndef FENK_DIRS_H_
#define FENK_DIRS_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "config.h"

namespace fenk {

// True when `path` names a directory, following symbolic links; false when it
// does not exist, is not a directory, or its status cannot be had.
bool IsDir(std::string_view path);

// Cleans an absolute path by its text alone: runs of "/" become one, "."
// elements go, ".." removes the element before it (or nothing at the root),
// and a trailing "/" goes unless the path is "/".
std::string CleanPath(std::string_view path);

// The current directory: $PWD when it is absolute and names the same directory
// as "." (device and inode), else what the system reports; the error number
// when neither serves.
std::expected<std::string, int> WorkingDir();

// The subdirectories of `path` (absolute, or relative to the current
// directory), each under its cleaned absolute path as both name and value.
// Links to directories count, under the link's own path; an entry whose
// status fails is left out. Nothing, after one log line, when the directory
// cannot be opened ("open PATH: " and the error's text, PATH absolute) or
// the current directory a relative path needs cannot be had ("open PATH: "
// and why, PATH as given); a listing that fails partway keeps what it
// listed, after one log line, "read PATH: " and the error's text. PATH is
// shown with signs for its controls (see Shown).
std::optional<ConfigSelection> FindDirs(std::string_view path);

}  // namespace fenk

#endif  // FENK_DIRS_H_
