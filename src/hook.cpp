#include "hook.h"

#include <unistd.h>

#include <string>

#include "log.h"

namespace fenk {

void PrintShellHook(std::string_view shell) {
  std::string_view ext = shell == "pwsh" ? "ps1" : shell;
  if (shell != "es" && shell != "rc" && shell != "sh" && shell != "fish" && shell != "pwsh") {
    Fatal("I don't know about " + std::string(shell));
  }
  std::string path = "hooks/hook." + std::string(ext);
  for (const FolderFile& file : folder) {
    if (file.path == path) {
      WriteAll(STDOUT_FILENO, file.data);
      return;
    }
  }
}

}  // namespace fenk
