#ifndef FENK_HOOK_H_
#define FENK_HOOK_H_

#include <span>
#include <string_view>

namespace fenk {

// One file of the compiled-in tree.
struct FolderFile {
  std::string_view path;  // relative, "/"-separated, e.g. "hooks/hook.sh"
  std::string_view data;  // the file's exact bytes at build time
};

// The hook scripts of src/hooks, compiled in under "hooks/".
extern const std::span<const FolderFile> folder;

// The bytes of the compiled-in file at `path`, e.g. "hooks/tcsh.sh"; empty
// when there is none.
std::string_view FolderData(std::string_view path);

// Writes the hook script for `shell` ("sh", "fish", "es", "rc", "pwsh",
// "tcsh", "elvish", "xonsh" or "nu") as the run's answer (WriteAnswer:
// standard output), unchanged and in one piece. Any other name is a fatal
// error: "panic: I don't know about SHELL" (SHELL with its controls shown as
// signs, see Shown), then a line naming the shells fenk knows; exit status 2.
void PrintShellHook(std::string_view shell);

// The hook command as a hook's dir runs it ("dir hook fish"), where the
// script would be taken for a path: writes nothing on standard output and
// one line on standard error that says how to get the hook. Any other name
// than PrintShellHook's is the same fatal error as there.
void TellHowToHook(std::string_view shell);

}  // namespace fenk

#endif  // FENK_HOOK_H_
