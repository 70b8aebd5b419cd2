/*
 * Checks the exact text of the tcsh answers against expected strings: quoting, the choice between
 * echo and printenv, the hand-over to fenk and the helper where controls appear, the stack line
 * and the command that runs dir again. The answers depend on LC_ALL, LC_CTYPE and LANG, so every
 * test that reads them sets or unsets all three first. The controls test makes real directories
 * under /tmp, as whether a path can be entered changes its answer.
 */
#include "tcsh.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hook.h"

namespace fenk {
namespace {

// The command that runs the hook's helper script.
const std::string kHelper = "sh -c " + TcshQuoted(FolderData("hooks/tcsh.sh"));

// Each line feed leaves the quotes, so "a\nb\n" becomes 'a', $'\n', 'b', $'\n' and a closing empty
// ''.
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
  // Empty output gives nothing but set _fenk_r, whatever the stack.
  EXPECT_EQ(TcshAnswer("", 0, "/h"), "set _fenk_r\n");
  EXPECT_EQ(TcshAnswer("/a b", 0, "/h ~/x"),
            "set _fenk_r; echo 'Switching to /a b... '; pushd '/a b'\n");
  // A relative path goes as ./PATH; the message shows it as it was.
  EXPECT_EQ(TcshAnswer("-x!", 0, "/h"),
            "set _fenk_r; echo 'Switching to -x'\\!'... '; pushd './-x'\\!''\n");
  // Status 2 hands the list file's path, as one quoted word, to the helper's _fenk_edit in place
  // of a pushd.
  EXPECT_EQ(TcshAnswer("/etc/fenk list", 2, "/h"),
            "set _fenk_r; " + kHelper + " _fenk_edit '/etc/fenk list'\n");
}

// tcsh's echo reads backslashes, and in a UTF-8 locale writes a byte that
// is not valid there as another character: such a message goes through
// printenv, which writes it as it is.
TEST(TcshAnswer, EchoOnlyWhereItKeepsTheBytes) {
  struct Case {
    const char* what;
    // A null locale value means the variable is unset for that case.
    const char* lc_all;
    const char* lang;
    std::string path;
    bool echo;
  };
  const Case cases[] = {
      {"ascii, no locale", nullptr, nullptr, "/a", true},
      {"backslash", nullptr, "C.UTF-8", "/a\\b", false},
      {"utf-8 under a utf-8 locale", nullptr, "C.UTF-8", "/caf\xc3\xa9", true},
      {"utf-8 under de_DE.utf8", nullptr, "de_DE.utf8", "/\xf0\x9f\x98\x80", true},
      {"LC_ALL before LANG", "C", "C.UTF-8", "/caf\xc3\xa9", false},
      {"utf-8 under C", nullptr, "C", "/caf\xc3\xa9", false},
      {"utf-8, no locale", nullptr, nullptr, "/caf\xc3\xa9", false},
      {"invalid byte", nullptr, "C.UTF-8", "/x\xffy", false},
      {"cut sequence", nullptr, "C.UTF-8", "/x\xc3", false},
      {"overlong", nullptr, "C.UTF-8", "/x\xc0\xaf", false},
      {"surrogate", nullptr, "C.UTF-8", "/x\xed\xa0\x80", false},
      {"past U+10FFFF", nullptr, "C.UTF-8", "/x\xf4\x90\x80\x80", false},
  };
  for (const Case& c : cases) {
    // LC_CTYPE is always unset here, so LC_ALL and LANG decide; LC_ALL wins where set, as the C
    // over C.UTF-8 case shows.
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", c.lc_all}, {"LC_CTYPE", nullptr}, std::pair{"LANG", c.lang}}) {
      if (value != nullptr)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
    const std::string said = TcshQuoted("Switching to " + c.path + "... ");
    const std::string want =
        c.echo ? "set _fenk_r; echo " + said + ";"
               : "set _fenk_r; setenv _fenk_m " + said + "; printenv _fenk_m; unsetenv _fenk_m;";
    // Every path here starts with '/', so pushd gets it quoted with no ./ before it.
    EXPECT_EQ(TcshAnswer(c.path, 0, "/h"), want + " pushd " + TcshQuoted(c.path) + "\n") << c.what;
  }
  // Leaves no locale behind for the tests that follow.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
}

TEST(TcshAnswer, ControlsGoToFenkAndTheHelper) {
  // With no locale, the message's UTF-8 signs go through printenv rather than echo.
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) unsetenv(name);
  char tmp[] = "/tmp/fenk-tcsh-XXXXXX";
  // mkdtemp fills in the XXXXXX of tmp in place.
  ASSERT_NE(mkdtemp(tmp), nullptr);
  const std::string dir = std::string(tmp) + "/c\x1b[1m";
  // A directory that exists, so the answer is a pushd and not the helper's _fenk_fail.
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  const std::string word = "'" + dir + "'";
  // The ESC byte 0x1b is shown as the sign with bytes e2 90 9b.
  const std::string shown = std::string(tmp) + "/c\xe2\x90\x9b[1m";
  // The signs are UTF-8: under no locale, printenv writes the message.
  const std::string said = "set _fenk_r; setenv _fenk_m 'Switching to " + shown +
                           "... '; printenv _fenk_m; unsetenv _fenk_m;";
  // pushd's own output is dropped, and unless pushdsilent is set fenk writes the stack, run with
  // _FENK_DIRS.
  const std::string stack =
      " >& /dev/null; if (! $?pushdsilent) env _FENK_DIRS=1 fenk $dirstack:q\n";
  EXPECT_EQ(TcshAnswer(dir, 0, "/h"), said + " pushd " + word + stack);
  // A plain path, but a stack with a C1 control in it.
  EXPECT_EQ(
      TcshAnswer(tmp, 0, "/h /x\xc2\x9b"),
      "set _fenk_r; echo 'Switching to " + std::string(tmp) + "... '; pushd '" + tmp + "'" + stack);
  // A path that cannot be entered goes to the helper's _fenk_fail with the reason, and no pushd is
  // run.
  EXPECT_EQ(TcshAnswer(dir + "/no", 0, "/h"), "set _fenk_r; setenv _fenk_m 'Switching to " + shown +
                                                  "/no... '; printenv _fenk_m; unsetenv _fenk_m; " +
                                                  kHelper + " _fenk_fail '" + shown +
                                                  "/no: No such file or directory.'\n");
  // The inner directory goes first, as rmdir needs tmp empty.
  rmdir(dir.c_str());
  rmdir(tmp);
}

// The stack as pushd writes it, "~" for the home directory, signs for
// controls.
TEST(TcshStack, Table) {
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::string home;
    std::string want;
  };
  // "/hh" only starts with "/h" and stays as it is, while "/h/" becomes "~/".
  const Case cases[] = {
      {"one entry", {"/a"}, "/h", "/a \n"},
      {"home and under it", {"/h/x y", "/h", "/a"}, "/h", "~/x y ~ /a \n"},
      {"a name that only starts as home", {"/hh", "/h/"}, "/h", "/hh ~/ \n"},
      {"home /", {"/", "/x"}, "/", "~ /x \n"},
      {"no home", {"/h"}, "", "/h \n"},
      {"C0, DEL, C1 and a line feed",
       {"/e\x1b[1m", "/d\x7f", "/c\xc2\x9b", "/n\n"},
       "/h",
       "/e\xe2\x90\x9b[1m /d\xe2\x90\xa1 /c\xe2\x90\xa6 /n\xe2\x90\x8a \n"},
      {"a control in home itself", {"/\x07h/x"}, "/\x07h", "~/x \n"},
  };
  for (const Case& c : cases) {
    std::vector<char*> args;
    // Writable copies, since the entries are non-const char*, and they live until TcshStack
    // returns.
    std::vector<std::string> copies = c.entries;
    for (std::string& e : copies) args.push_back(e.data());
    EXPECT_EQ(TcshStack(args, c.home), c.want) << c.what;
  }
}

TEST(TcshAgain, ListAndArguments) {
  char a[] = "-x", b[] = "it's";
  char* args[] = {a, b};
  // The list loses its two final line feeds and gains a colon, ':p|/a'; the stack's line feed
  // becomes $'\n' inside one word.
  EXPECT_EQ(TcshAgain("p|/a\n\n", "/h /a\nb ", args),
            "set _fenk_r; set _fenk_s = " + TcshQuoted(FolderData("hooks/tcsh.sh")) +
                " _fenk_l = ':p|/a' _fenk_a = ( '/h /a'$'\\n''b ' '-x' 'it'\\''s' ); set _fenk_r = "
                "\"`/bin/sh -c \"\\$\"_fenk_s:q _fenk_list \"\\$\"_fenk_l:q \"\\$\"_fenk_a:q`\"; "
                "unset _fenk_s _fenk_l _fenk_a; if ($?_fenk_r) eval $_fenk_r:q\n");
}

}  // namespace
}  // namespace fenk
