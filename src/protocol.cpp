#include "protocol.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hook.h"
#include "show.h"

namespace fenk {

std::string WhyNotEntered(std::string_view path) {
  const std::string p(path);
  // A change of directory follows links, needs a directory at the end and
  // the right to search it (by the effective ids, as the shell's own).
  const int fd = open(p.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return strerror(errno);
  close(fd);
  if (faccessat(AT_FDCWD, p.c_str(), X_OK, AT_EACCESS) != 0) return strerror(errno);
  return {};
}

std::string ShownAnswer(std::string_view path, char sep, bool fields) {
  if (path.empty() || (!fields && !HoldsControl(path))) return std::string(path);
  std::string why = WhyNotEntered(path);
  if (why.empty()) why = strerror(EACCES);
  std::string answer = Shown(path);
  answer.append(1, sep).append(why).append(1, sep).append(path);
  return answer;
}

std::optional<std::string> ShowAnswer() {
  const char* text = getenv("_FENK_SHOW");
  if (text == nullptr) return std::nullopt;
  std::string answer = Shown(text);
  unsetenv("_FENK_SHOW");
  return answer;
}

std::optional<std::string> PartAnswer() {
  const char* name = getenv("_FENK_PART");
  if (name == nullptr) return std::nullopt;
  std::string answer(FolderData("hooks/" + std::string(name)));
  unsetenv("_FENK_PART");
  return answer;
}

bool StackHoldsControl(std::string_view path, std::string_view stack) {
  if (HoldsControl(stack) || HoldsControl(path)) return true;
  // A shell that does not keep the path as given (bash's set -P, zsh's
  // chase_links) puts the directory's own name in its stack.
  char* resolved = realpath(std::string(path).c_str(), nullptr);
  if (resolved == nullptr) return false;
  const bool control = HoldsControl(resolved);
  free(resolved);
  return control;
}

}  // namespace fenk
