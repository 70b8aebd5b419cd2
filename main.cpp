// fenk: pick a directory in fzf and print it, for a shell hook to change to.

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "config.h"
#include "dirs.h"
#include "hook.h"
#include "log.h"
#include "pick.h"
#include "protocol.h"
#include "tcsh.h"
#include "tty.h"

namespace fenk {
namespace {

// Browses `path`: offers its subdirectories and prints the one chosen.
void driller(std::string_view path) {
  auto table = FindDirs(path);
  Selector(table ? &*table : nullptr);
}

// The default mode: a list piped into standard input (`input`, where it was
// read already), else the list file; the current directory when that gives
// no entries.
void handleNoArgs(const std::string* input) {
  std::optional<ConfigSelection> table;
  if (input != nullptr) {
    std::string_view rest = *input;
    table = ReadConfigFrom(
        [&rest](char* buf, size_t size) {
          const size_t n = std::min(size, rest.size());
          rest.copy(buf, n);
          rest.remove_prefix(n);
          return static_cast<ssize_t>(n);
        },
        "/dev/stdin", rest.size());
  } else if (InputHasData()) {
    table = ReadConfig(STDIN_FILENO, "/dev/stdin");
  } else {
    table = ReadListFile(GetConfigPath());
  }
  if (table && !table->empty()) {
    Selector(&*table);
    return;
  }
  driller(".");
}

// Opens each closed standard stream on the null device, so that 0, 1 and 2
// always exist; exits with status 2 when that fails.
void openStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = open("/dev/null", O_RDWR);
    if (null == fd) continue;
    static constexpr char kMessage[] = "fenk: cannot open /dev/null for a closed standard stream\n";
    if (null >= 0) close(null);  // not the lowest free number: something is amiss
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    _exit(2);
  }
}

// Takes the one way through the program that the first argument names, and
// gives the exit status; `by_hook` when a hook's dir runs it, `input` when
// standard input was read already.
int run(int argc, char** argv, bool by_hook, const std::string* input = nullptr) {
  if (argc < 2) {
    handleNoArgs(input);
    return 0;
  }
  std::string_view arg0 = argv[1];
  if (IsDir(arg0)) {
    driller(arg0);
    return 0;
  }
  if (arg0 == "hook") {
    // "dir hook" would take the script for the directory to enter.
    const std::string_view shell = argc > 2 ? argv[2] : "sh";
    if (by_hook) {
      TellHowToHook(shell);
    } else {
      PrintShellHook(shell);
    }
    return 0;
  }
  if (arg0 == "cfg") {
    WriteAnswer(GetConfigPath());
    return 2;
  }
  handleNoArgs(input);
  return 0;
}

}  // namespace
}  // namespace fenk

int main(int argc, char** argv) {
  using namespace fenk;
  openStandardStreams();
  // Memory refused (a big list under a ulimit, say) ends the run with the
  // fatal error, not with an uncaught bad_alloc's abort and core dump.
  std::set_new_handler([] { Fatal("out of memory"); });
  // The variables a hook sets for fenk alone, and what each asks of the run:
  // protocol.h. None is passed on to the finder.
  std::optional<std::string> text = ShowAnswer();
  if (!text) text = PartAnswer();
  if (text) {
    WriteAll(STDOUT_FILENO, *text);
    return 0;
  }
  bool mark = getenv("_FENK_MARK") != nullptr;
  if (mark) unsetenv("_FENK_MARK");
  const char* shown = getenv("_FENK_SHOWN");
  const char sep = shown != nullptr && std::string_view(shown) == "nul" ? '\0' : '\n';
  if (shown != nullptr) unsetenv("_FENK_SHOWN");
  const char* stack = getenv("_FENK_STACK");
  if (stack != nullptr) unsetenv("_FENK_STACK");
  // Every hook's dir runs fenk with _FENK_HOOK set (or another of the
  // variables above), for fenk alone.
  const bool by_hook = mark || shown != nullptr || getenv("_FENK_HOOK") != nullptr ||
                       getenv("_FENK_TCSH") != nullptr;
  unsetenv("_FENK_HOOK");
  // tcsh's hook: its own part of the protocol, in tcsh.h.
  const auto for_tcsh =
      RunForTcsh({argv + 1, static_cast<size_t>(argc - 1)},
                 [&](const std::string* input) { return run(argc, argv, by_hook, input); });
  if (for_tcsh) return *for_tcsh;
  std::string answer;
  if (shown != nullptr) KeepAnswer(&answer, 2);
  int status = run(argc, argv, by_hook);
  if (shown != nullptr) {
    const bool fields = stack != nullptr && *stack != '\0' && StackHoldsControl(answer, stack);
    WriteAll(STDOUT_FILENO, status == 0 ? ShownAnswer(answer, sep, fields) : answer);
  }
  if (mark) WriteAll(STDOUT_FILENO, "\n.");
  return status;
}
