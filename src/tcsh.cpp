#include "tcsh.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "hook.h"
#include "log.h"
#include "protocol.h"
#include "show.h"
#include "tty.h"

namespace fenk {

namespace {

// The hook's helper script, hooks/tcsh.sh, as one tcsh word.
std::string HelperWord() { return TcshQuoted(FolderData("hooks/tcsh.sh")); }

// The command that runs the helper script as NAME with ARGS (tcsh words).
std::string Helper(std::string_view name, std::string_view args) {
  return "sh -c " + HelperWord() + " " + std::string(name) + " " + std::string(args);
}

// True when `s` is valid UTF-8: no stray or missing continuation byte, no
// overlong form, no surrogate, nothing past U+10FFFF.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = Utf8SequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// True when tcsh's echo writes `message` byte for byte: echo reads
// backslashes (echo_style "both" or "sysv"), and in a UTF-8 locale writes a
// byte that is not valid there as the character of that number; with any
// locale named UTF-8, tcsh runs in it or, where it is missing, in C, which
// keeps every byte. The locale is the one tcsh took from the environment
// that fenk shares.
bool EchoKeeps(std::string_view message) {
  bool ascii = true;
  for (char c : message) {
    if (c == '\\') return false;
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  }
  if (ascii) return true;
  const char* locale = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = getenv(name);
    if (locale != nullptr && *locale != '\0') break;
  }
  return locale != nullptr && (strcasestr(locale, "utf-8") || strcasestr(locale, "utf8")) &&
         ValidUtf8(message);
}

// Each answer first empties _fenk_r, which held it. With set: tcsh's unset
// opens and maps its message catalog anew each time, which costs more than
// all the rest of a jump's answer.
constexpr std::string_view kEmptied = "set _fenk_r";

// The commands that write `message` and a line feed, byte for byte: echo
// where it keeps the bytes, else printenv, which writes a variable as it
// is, at the cost of a setenv and an unsetenv, several times an echo's.
std::string Say(std::string_view message) {
  std::string said(kEmptied);
  if (EchoKeeps(message)) return said.append("; echo ").append(TcshQuoted(message)).append(";");
  return said.append("; setenv _fenk_m ")
      .append(TcshQuoted(message))
      .append("; printenv _fenk_m; unsetenv _fenk_m;");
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
  if (output.empty()) return std::string(kEmptied) + "\n";
  // A relative path is relative to where the user stands: "./" keeps
  // cdpath from leading it elsewhere, and a leading "-" or "+" from
  // reading as an option or a stack entry.
  std::string path = output.starts_with('/') ? "" : "./";
  path.append(output);
  const std::string word = TcshQuoted(path);
  if (status == 2) return std::string(kEmptied) + "; " + Helper("_fenk_edit", word) + "\n";
  if (!HoldsControl(output) && !HoldsControl(stack)) {
    return Say("Switching to " + std::string(output) + "... ") + " pushd " + word + "\n";
  }
  // pushd shows C0 controls as ^X but writes a C1 control raw: the stack
  // is written by fenk, run again on the stack that pushd left (by env,
  // which sets _FENK_DIRS for it alone and is a simple command, as tcsh's
  // one-line if needs), and why the path cannot be entered (in the words
  // of the system's errors) by the helper.
  const std::string said = Say("Switching to " + Shown(output) + "... ");
  const std::string why = WhyNotEntered(path);
  if (why.empty()) {
    return said + " pushd " + word +
           " >& /dev/null; if (! $?pushdsilent) env _FENK_DIRS=1 fenk $dirstack:q\n";
  }
  return said + " " + Helper("_fenk_fail", TcshQuoted(Shown(path) + ": " + why + ".")) + "\n";
}

std::string TcshAgain(std::string_view list, std::string_view stack, std::span<char* const> args) {
  while (list.ends_with('\n')) list.remove_suffix(1);
  std::string listed = ":";
  listed.append(list);
  // The words go through variables: tcsh fails on a line feed in a word
  // inside the double quotes around the command substitution.
  std::string again = std::string(kEmptied) + "; set _fenk_s = " + HelperWord() +
                      " _fenk_l = " + TcshQuoted(listed) + " _fenk_a = ( " + TcshQuoted(stack);
  for (const char* arg : args) again.append(" ").append(TcshQuoted(arg));
  again.append(
      " ); set _fenk_r = \"`/bin/sh -c \"\\$\"_fenk_s:q _fenk_list \"\\$\"_fenk_l:q "
      "\"\\$\"_fenk_a:q`\"; unset _fenk_s _fenk_l _fenk_a; if ($?_fenk_r) eval $_fenk_r:q\n");
  return again;
}

std::string TcshStack(std::span<char* const> entries, std::string_view home) {
  std::string line;
  for (std::string_view entry : entries) {
    if (!home.empty() && entry.starts_with(home) &&
        (entry.size() == home.size() || entry[home.size()] == '/')) {
      line.append("~");
      entry.remove_prefix(home.size());
    }
    line.append(entry).append(" ");
  }
  return Shown(line).append("\n");
}

namespace {

// Standard input's text to its end (what was read, on a read error).
std::string ReadInput() {
  std::string text;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buf, static_cast<size_t>(n));
  }
}

}  // namespace

std::optional<int> RunForTcsh(std::span<char* const> args,
                              const std::function<int(const std::string* input)>& run) {
  if (getenv("_FENK_DIRS") != nullptr) {
    unsetenv("_FENK_DIRS");
    const char* home = getenv("HOME");
    WriteAll(STDOUT_FILENO, TcshStack(args, home != nullptr ? home : ""));
    return 0;
  }
  const char* stack = getenv("_FENK_TCSH");
  if (stack == nullptr) return std::nullopt;
  const std::string joined = stack;
  unsetenv("_FENK_TCSH");
  // In "cmd | dir" at tcsh's prompt, each command before dir gives the
  // terminal to the pipeline's process group itself, as it starts and
  // before it can write: whether the finder could read the terminal is
  // known only once the piped list has ended. So it is read to its end
  // first.
  std::optional<std::string> piped;
  if (InputIsPipe()) piped = ReadInput();
  if (OutsideForeground()) {
    WriteAll(STDOUT_FILENO, TcshAgain(piped ? *piped : ReadInput(), joined, args));
    return 0;
  }
  std::string answer;
  KeepAnswer(&answer);
  const int status = run(piped ? &*piped : nullptr);
  WriteAll(STDOUT_FILENO, TcshAnswer(answer, status, joined));
  return 0;
}

}  // namespace fenk
