#include "tcsh.h"

#include <sys/stat.h>
#include <unistd.h>

#include "hook.h"
#include "show.h"

namespace fenk {

namespace {

// The hook's helper script, hooks/tcsh.sh, as one tcsh word.
std::string HelperWord() { return TcshQuoted(FolderData("hooks/tcsh.sh")); }

// The command that runs the helper script as NAME with ARGS (tcsh words).
std::string Helper(std::string_view name, std::string_view args) {
  return "sh -c " + HelperWord() + " " + std::string(name) + " " + std::string(args);
}

// The commands that write `message` and a line feed, byte for byte:
// printenv writes a variable as it is, where echo reads backslashes and
// changes bytes that are not valid in the locale.
std::string Say(std::string_view message) {
  return "unset _fenk_r; setenv _fenk_m " + TcshQuoted(message) +
         "; printenv _fenk_m; unsetenv _fenk_m;";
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
  if (status == 2) return "unset _fenk_r; " + Helper("_fenk_edit", word) + "\n";
  if (!HoldsControl(output) && !HoldsControl(stack)) {
    return Say("Switching to " + std::string(output) + "... ") + " pushd " + word + "\n";
  }
  // pushd shows C0 controls as ^X but writes a C1 control raw: the stack,
  // or why the path cannot be entered (in the words of the system's
  // errors), is written by the helper.
  const std::string said = Say("Switching to " + Shown(output) + "... ");
  struct stat st;
  const bool found = stat(path.c_str(), &st) == 0;
  if (found && S_ISDIR(st.st_mode) && access(path.c_str(), X_OK) == 0) {
    return said + " pushd " + word + " >& /dev/null; if (! $?pushdsilent) " +
           Helper("_fenk_stack", "$dirstack:q") + "\n";
  }
  const std::string_view why = !found                 ? "No such file or directory"
                               : !S_ISDIR(st.st_mode) ? "Not a directory"
                                                      : "Permission denied";
  return said + " " +
         Helper("_fenk_fail", TcshQuoted(Shown(path) + ": " + std::string(why) + ".")) + "\n";
}

std::string TcshAgain(std::string_view list, std::span<char* const> args) {
  while (list.ends_with('\n')) list.remove_suffix(1);
  std::string listed = ":";
  listed.append(list);
  std::string again = "unset _fenk_r; set _fenk_s = " + HelperWord() +
                      " _fenk_l = " + TcshQuoted(listed) + " _fenk_a = (";
  for (const char* arg : args) again.append(" ").append(TcshQuoted(arg));
  again.append(
      " ); set _fenk_r = \"`/bin/sh -c \"\\$\"_fenk_s:q _fenk_list \"\\$\"_fenk_l:q "
      "\"\\$\"#dirstack \"\\$\"dirstack:q \"\\$\"_fenk_a:q`\"; unset _fenk_s _fenk_l _fenk_a; "
      "if ($?_fenk_r) eval $_fenk_r:q\n");
  return again;
}

}  // namespace fenk
