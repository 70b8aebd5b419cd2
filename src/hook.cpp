#include "hook.h"

#include <unistd.h>

#include <string>

#include "log.h"
#include "show.h"

namespace fenk {

namespace {

// The accepted shell names, each with the extension of its file in hooks/.
struct Shell {
  std::string_view name;
  std::string_view ext;
};
constexpr Shell kShells[] = {
    {"es", "es"},     {"rc", "rc"},      {"sh", "sh"},     {"fish", "fish"}, {"pwsh", "ps1"},
    {"tcsh", "tcsh"}, {"elvish", "elv"}, {"xonsh", "xsh"}, {"nu", "nu"},
};

}  // namespace

std::string_view FolderData(std::string_view path) {
  for (const FolderFile& file : folder) {
    if (file.path == path) return file.data;
  }
  return {};
}

namespace {

// The accepted shell named `shell`; any other name is the fatal error.
const Shell& Accepted(std::string_view shell) {
  const Shell* found = nullptr;
  for (const Shell& s : kShells) {
    if (s.name == shell) found = &s;
  }
  if (found == nullptr) {
    // A second line says what to type instead, from the same table.
    std::string known = "known shells: ";
    for (const Shell& s : kShells) known.append(s.name).append(", ");
    known.resize(known.size() - 2);
    known.append(" (sh serves bash, zsh and the other POSIX shells)");
    Fatal("I don't know about " + Shown(shell), known);
  }
  return *found;
}

}  // namespace

void PrintShellHook(std::string_view shell) {
  WriteAnswer(FolderData("hooks/hook." + std::string(Accepted(shell).ext)));
}

void TellHowToHook(std::string_view shell) {
  Accepted(shell);
  WriteAll(STDERR_FILENO,
           "dir hook: the hook is printed by fenk hook SHELL, to evaluate in the shell's "
           "start-up file\n");
}

}  // namespace fenk
