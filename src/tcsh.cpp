#include "tcsh.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

#include "fd.h"
#include "hook.h"
#include "show.h"

namespace fenk {

namespace {

// The commands that run the hook's helper script (hooks/tcsh.sh) as NAME.
std::string Helper(std::string_view name) {
  return "sh -c " + TcshQuoted(FolderData("hooks/tcsh.sh")) + " " + std::string(name);
}

// The commands that write `message` and a line feed, byte for byte:
// printenv writes a variable as it is, where echo reads backslashes and
// changes bytes that are not valid in the locale.
std::string Say(std::string_view message) {
  return "unset _fenk_r; setenv _fenk_m " + TcshQuoted(message) +
         "; printenv _fenk_m; unsetenv _fenk_m;";
}

// Why pushd would fail on `path`, in the words of the system's errors.
std::string_view Why(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return "No such file or directory";
  if (!S_ISDIR(st.st_mode)) return "Not a directory";
  return "Permission denied";
}

}  // namespace

std::string TcshQuoted(std::string_view bytes) {
  std::string word = "'";
  for (char c : bytes) {
    switch (c) {
      case '\'':
      case '\\':
      case '!':
        word.append("'\\").push_back(c);
        word.push_back('\'');
        break;
      case '\n':
        word.append("'$'\\n''");
        break;
      default:
        word.push_back(c);
    }
  }
  word.push_back('\'');
  return word;
}

std::string TcshAnswer(std::string_view output, int status, std::string_view stack) {
  if (output.empty()) return "unset _fenk_r\n";
  // A relative path is relative to where the user stands: "./" keeps
  // cdpath from leading it elsewhere, and a leading "-" or "+" from
  // reading as an option or a stack entry.
  std::string path = output.starts_with('/') ? "" : "./";
  path.append(output);
  const std::string word = TcshQuoted(path);
  if (status == 2) return "unset _fenk_r; " + Helper("_fenk_edit ") + word + "\n";
  const std::string shown = Shown(output);
  if (shown == output && Shown(stack) == stack) {
    return Say("Switching to " + std::string(output) + "... ") + " pushd " + word + "\n";
  }
  // pushd shows C0 controls as ^X but writes a C1 control raw: the stack,
  // or the reason why the path cannot be entered, is written by the helper.
  const std::string said = Say("Switching to " + shown + "... ");
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(path.c_str(), X_OK) == 0) {
    return said + " pushd " + word + " >& /dev/null; if (! $?pushdsilent) " +
           Helper("_fenk_stack $dirstack:q\n");
  }
  return said + " " + Helper("_fenk_fail ") +
         TcshQuoted(Shown(path) + ": " + std::string(Why(path)) + ".") + "\n";
}

bool OutsideForeground() {
  if (isatty(STDIN_FILENO)) return false;
  Fd stat_file(open("/proc/self/stat", O_RDONLY | O_CLOEXEC));
  if (!stat_file.valid()) return false;
  char buf[1024];
  ssize_t n;
  do {
    n = read(stat_file.get(), buf, sizeof buf);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) return false;
  // After the name in parentheses and the state letter: ppid, pgrp,
  // session, tty_nr, tpgid.
  std::string_view line(buf, static_cast<size_t>(n));
  const size_t close = line.rfind(')');
  if (close == std::string_view::npos || line.size() < close + 4) return false;
  line.remove_prefix(close + 4);
  long fields[5] = {};
  for (long& field : fields) {
    while (line.starts_with(' ')) line.remove_prefix(1);
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), field);
    if (error != std::errc()) return false;
    line.remove_prefix(static_cast<size_t>(end - line.data()));
  }
  const long group = fields[1], foreground = fields[4];
  return foreground > 0 && group != foreground;
}

std::string TcshAgain(std::string_view list, std::span<char* const> args) {
  while (list.ends_with('\n')) list.remove_suffix(1);
  std::string listed = ":";
  listed.append(list);
  std::string again = "unset _fenk_r; set _fenk_s = " + TcshQuoted(FolderData("hooks/tcsh.sh")) +
                      " _fenk_l = " + TcshQuoted(listed) + " _fenk_a = (";
  for (const char* arg : args) again.append(" ").append(TcshQuoted(arg));
  again.append(
      " ); set _fenk_r = \"`/bin/sh -c \"\\$\"_fenk_s:q _fenk_list \"\\$\"_fenk_l:q "
      "\"\\$\"#dirstack \"\\$\"dirstack:q \"\\$\"_fenk_a:q`\"; unset _fenk_s _fenk_l _fenk_a; "
      "if ($?_fenk_r) eval $_fenk_r:q\n");
  return again;
}

}  // namespace fenk
