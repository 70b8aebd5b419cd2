#include "protocol.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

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

std::string ShownAnswer(std::string_view path, char sep) {
  if (!HoldsControl(path)) return std::string(path);
  std::string why = WhyNotEntered(path);
  if (why.empty()) why = strerror(EACCES);
  std::string answer = Shown(path);
  answer.append(1, sep).append(why).append(1, sep).append(path);
  return answer;
}

std::string SignsAnswer(std::span<char* const> args) {
  std::string text;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) text += ' ';
    text += args[i];
  }
  return Shown(text);
}

}  // namespace fenk
