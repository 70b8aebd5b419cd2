#include "tcsh.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "hook.h"

namespace fenk {
namespace {

// The command that runs the hook's helper script.
const std::string kHelper = "sh -c " + TcshQuoted(FolderData("hooks/tcsh.sh"));

TEST(TcshQuoted, Table) {
  struct Case {
    const char* what;
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"empty", "", "''"},
      {"blanks and globs stay inside", "a  b*[c]?$x`y`\"", "'a  b*[c]?$x`y`\"'"},
      {"quote", "it's", "'it'\\''s'"},
      {"backslash", "a\\b", "'a'\\\\'b'"},
      {"history mark", "a!b", "'a'\\!'b'"},
      {"line feed", "a\nb\n", "'a'$'\\n''b'$'\\n'''"},
      {"controls and other bytes stay", "\x1b]0;\x07\xc2\x9b\xff", "'\x1b]0;\x07\xc2\x9b\xff'"},
  };
  for (const Case& c : cases) EXPECT_EQ(TcshQuoted(c.in), c.want) << c.what;
}

TEST(TcshAnswer, PlainPathAndStack) {
  const std::string say = "unset _fenk_r; setenv _fenk_m ";
  const std::string print = "; printenv _fenk_m; unsetenv _fenk_m;";
  EXPECT_EQ(TcshAnswer("", 0, "/h"), "unset _fenk_r\n");
  EXPECT_EQ(TcshAnswer("/a b", 0, "/h ~/x"),
            say + "'Switching to /a b... '" + print + " pushd '/a b'\n");
  // A relative path goes as ./PATH; the message shows it as it was.
  EXPECT_EQ(TcshAnswer("-x!", 0, "/h"),
            say + "'Switching to -x'\\!'... '" + print + " pushd './-x'\\!''\n");
  EXPECT_EQ(TcshAnswer("/etc/fenk list", 2, "/h"),
            "unset _fenk_r; " + kHelper + " _fenk_edit '/etc/fenk list'\n");
}

TEST(TcshAnswer, ControlsGoToTheHelper) {
  char tmp[] = "/tmp/fenk-tcsh-XXXXXX";
  ASSERT_NE(mkdtemp(tmp), nullptr);
  const std::string dir = std::string(tmp) + "/c\x1b[1m";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string word = "'" + dir + "'";
  const std::string shown = std::string(tmp) + "/c\xe2\x90\x9b[1m";
  const std::string said = "unset _fenk_r; setenv _fenk_m 'Switching to " + shown +
                           "... '; printenv _fenk_m; unsetenv _fenk_m;";
  const std::string stack =
      " >& /dev/null; if (! $?pushdsilent) " + kHelper + " _fenk_stack $dirstack:q\n";
  EXPECT_EQ(TcshAnswer(dir, 0, "/h"), said + " pushd " + word + stack);
  // A plain path, but a stack with a C1 control in it.
  EXPECT_EQ(TcshAnswer(tmp, 0, "/h /x\xc2\x9b"),
            "unset _fenk_r; setenv _fenk_m 'Switching to " + std::string(tmp) +
                "... '; printenv _fenk_m; unsetenv _fenk_m; pushd '" + tmp + "'" + stack);
  EXPECT_EQ(TcshAnswer(dir + "/no", 0, "/h"),
            "unset _fenk_r; setenv _fenk_m 'Switching to " + shown +
                "/no... '; printenv _fenk_m; unsetenv _fenk_m; " + kHelper + " _fenk_fail '" +
                shown + "/no: No such file or directory.'\n");
  rmdir(dir.c_str());
  rmdir(tmp);
}

TEST(TcshAgain, ListAndArguments) {
  char a[] = "-x", b[] = "it's";
  char* args[] = {a, b};
  EXPECT_EQ(
      TcshAgain("p|/a\n\n", args),
      "unset _fenk_r; set _fenk_s = " + TcshQuoted(FolderData("hooks/tcsh.sh")) +
          " _fenk_l = ':p|/a' _fenk_a = ( '-x' 'it'\\''s' ); set _fenk_r = \"`/bin/sh -c "
          "\"\\$\"_fenk_s:q _fenk_list \"\\$\"_fenk_l:q \"\\$\"#dirstack \"\\$\"dirstack:q "
          "\"\\$\"_fenk_a:q`\"; unset _fenk_s _fenk_l _fenk_a; if ($?_fenk_r) eval $_fenk_r:q\n");
}

}  // namespace
}  // namespace fenk
