/*
 * Tests the hook protocol's answers against real files made in a fresh scratch directory for each
 * fixture test. It covers ShownAnswer's switch between the bare path and its three fields, and
 * StackHoldsControl through the stack, the path and the link-resolved directory. It also checks
 * WhyNotEntered's system error words and the tcsh run under _FENK_DIRS. For ShowAnswer and
 * PartAnswer, it checks that each unsets the variable it reads, so a later case or test starts
 * without it.
 */
#include "protocol.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hook.h"
#include "tcsh.h"

namespace fenk {
namespace {

namespace fs = std::filesystem;

// A scratch directory, removed when the test ends.
class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so tmp then names the created directory.
    char tmp[] = "/tmp/fenk-protocol-XXXXXX";
    ASSERT_NE(mkdtemp(tmp), nullptr);
    root_ = tmp;
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string root_;
};

using ShownAnswerTest = ScratchDir;
using WhyNotEnteredTest = ScratchDir;
using TcshDirsTest = ScratchDir;
using StackHoldsControlTest = ScratchDir;

// The signs are written out as text here: ␛ is U+241B, ␊ U+240A, ␦ U+2426.
TEST_F(ShownAnswerTest, Table) {
  const std::string r = root_;
  fs::create_directory(r + "/plain");
  fs::create_directory(r + "/e\x1b[1m");
  fs::create_directory(r + "/lf\n\n");
  std::ofstream(r + "/file\x7f").put('x');
  // The link points at r/none, which no case creates, so it dangles.
  fs::create_symlink(r + "/none", r + "/link\xc2\x9b");
  struct Case {
    const char* what;
    std::string path;
    std::string shown;  // empty: the path is answered as it is
    std::string why;
  };
  // An entered directory answers "Permission denied", because ShownAnswer puts strerror(EACCES) in
  // place of an empty WhyNotEntered. The relative cases resolve against the test's working
  // directory, where "e\x1b[1m" does not exist. A path through the DEL-named file fails with "Not
  // a directory".
  const Case cases[] = {
      {"plain, entered", r + "/plain", "", ""},
      {"plain, missing", r + "/none", "", ""},
      {"relative, blanks, not UTF-8", "a b\xff", "", ""},
      {"the sign itself, no control", r + "/␛", "", ""},
      {"ESC, entered", r + "/e\x1b[1m", r + "/e␛[1m", "Permission denied"},
      {"ESC, relative", "e\x1b[1m", "e␛[1m", "No such file or directory"},
      {"line feeds at the end", r + "/lf\n\n", r + "/lf␊␊", "Permission denied"},
      {"line feed inside, missing", r + "/a\nb", r + "/a␊b", "No such file or directory"},
      {"DEL, a file", r + "/file\x7f", r + "/file␡", "Not a directory"},
      {"under a file", r + "/file\x7f/x", r + "/file␡/x", "Not a directory"},
      {"C1, a dangling link", r + "/link\xc2\x9b", r + "/link␦", "No such file or directory"},
  };
  for (const Case& c : cases) {
    for (const char sep : {'\0', '\n'}) {
      // For example, "ESC, entered" with a line feed as separator wants r/e␛[1m, a line feed,
      // "Permission denied", a line feed, then the raw path.
      const std::string want = c.shown.empty() ? c.path : c.shown + sep + c.why + sep + c.path;
      EXPECT_EQ(ShownAnswer(c.path, sep), want) << c.what << (sep ? ", lf" : ", nul");
    }
  }
}

// Asked for the fields (a stack with a control byte), a plain path comes as
// them too, its shown form the path itself; an empty answer stays empty.
TEST_F(ShownAnswerTest, FieldsForAPlainPath) {
  fs::create_directory(root_ + "/plain");
  for (const char sep : {'\0', '\n'}) {
    EXPECT_EQ(ShownAnswer(root_ + "/plain", sep, true),
              root_ + "/plain" + sep + "Permission denied" + sep + root_ + "/plain");
    // A missing plain path still gets fields here, with WhyNotEntered's own words as the second
    // field.
    EXPECT_EQ(ShownAnswer(root_ + "/none", sep, true),
              root_ + "/none" + sep + "No such file or directory" + sep + root_ + "/none");
    // The flag changes nothing for a path that already holds a control byte.
    EXPECT_EQ(ShownAnswer(root_ + "/e\x1b", sep, true), ShownAnswer(root_ + "/e\x1b", sep));
    EXPECT_EQ(ShownAnswer("", sep, true), "");
    EXPECT_EQ(ShownAnswer("", sep), "");
  }
}

TEST_F(StackHoldsControlTest, Table) {
  const std::string r = root_;
  fs::create_directory(r + "/plain");
  fs::create_directory(r + "/e\x1b[1m");
  fs::create_directory_symlink(r + "/e\x1b[1m", r + "/to-e");
  fs::create_directory_symlink(r + "/plain", r + "/to-plain");
  struct Case {
    const char* what;
    std::string path;
    std::string stack;
    bool control;
  };
  // "a missing path" is false because realpath fails, and that failure answers false. A lone 0xFF
  // byte is no control, so it counts as plain.
  const Case cases[] = {
      {"all plain", r + "/plain", r + " /home/u", false},
      {"a missing path", r + "/none", r, false},
      {"empty stack", r + "/plain", "", false},
      {"the path", r + "/e\x1b[1m", r, true},
      {"an entry of the stack", r + "/plain", r + " /a\nb " + r, true},
      {"a C1 control in the stack", r + "/plain", "/x\xc2\x9b", true},
      {"not UTF-8 alone", r + "/plain", "/x\xff", false},
      {"a link to such a directory", r + "/to-e", r, true},
      {"a link to a plain one", r + "/to-plain", r, false},
  };
  for (const Case& c : cases) EXPECT_EQ(StackHoldsControl(c.path, c.stack), c.control) << c.what;
}

TEST_F(WhyNotEnteredTest, EmptyWhereNothingStandsInTheWay) {
  fs::create_directories(root_ + "/d/in");
  fs::create_directory_symlink(root_ + "/d", root_ + "/ln");
  EXPECT_EQ(WhyNotEntered(root_ + "/d"), "");
  EXPECT_EQ(WhyNotEntered(root_ + "/ln/in"), "");
  EXPECT_EQ(WhyNotEntered("/"), "");
  EXPECT_EQ(WhyNotEntered(root_ + "/d/none"), "No such file or directory");
  fs::create_symlink("loop", root_ + "/loop");
  // The link "loop" resolves relative to its own directory, to itself, so open fails with too many
  // levels.
  EXPECT_EQ(WhyNotEntered(root_ + "/loop"), "Too many levels of symbolic links");
  // Without search permission; root passes it.
  ASSERT_EQ(chmod((root_ + "/d").c_str(), 0600), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(WhyNotEntered(root_ + "/d"), "Permission denied");
  }
  // Search permission comes back so that TearDown's remove_all can enter the directory.
  ASSERT_EQ(chmod((root_ + "/d").c_str(), 0700), 0);
}

// _FENK_DIRS: fenk writes its arguments, tcsh's stack, with signs, and
// nothing else; the variable is gone, and no run of the finder is made.
// Without it or _FENK_TCSH, the run for tcsh is not taken.
TEST_F(TcshDirsTest, WritesTheStackAlone) {
  // args stand for the stack that pushd left. HOME is "/h", so "/h/a\x1b[1m" starts with HOME and
  // a '/', and is written as "~/a␛[1m".
  char home[] = "/h", cwd[] = "/h/a\x1b[1m", top[] = "/x";
  char* args[] = {cwd, top};
  const std::string out = root_ + "/out";
  int runs = 0;
  // Counts finder runs; the _FENK_DIRS branch returns before any run, so the count must stay 0.
  const auto run = [&runs](const std::string*) { return ++runs, 0; };
  const char* had = getenv("HOME");
  const std::string user_home = had != nullptr ? had : "";
  ASSERT_EQ(setenv("HOME", home, 1), 0);
  ASSERT_EQ(setenv("_FENK_DIRS", "1", 1), 0);
  // RunForTcsh writes straight to STDOUT_FILENO, so the descriptor itself is pointed at the file
  // and restored afterwards from saved.
  const int saved = dup(STDOUT_FILENO);
  const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(dup2(fd, STDOUT_FILENO), STDOUT_FILENO);
  const std::optional<int> status = RunForTcsh(args, run);
  ASSERT_EQ(dup2(saved, STDOUT_FILENO), STDOUT_FILENO);
  close(fd);
  close(saved);
  if (had != nullptr) {
    setenv("HOME", user_home.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  EXPECT_EQ(status, 0);
  std::ifstream written(out);
  // Each entry is followed by a blank, then one line feed ends the line.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "~/a␛[1m /x \n");
  EXPECT_EQ(getenv("_FENK_DIRS"), nullptr);
  EXPECT_EQ(runs, 0);
  // The first call already unset _FENK_DIRS, so with _FENK_TCSH gone too, the call is not for
  // tcsh.
  unsetenv("_FENK_TCSH");
  EXPECT_EQ(RunForTcsh(args, run), std::nullopt);
  EXPECT_EQ(runs, 0);
}

// The signs are written out as text here: ␛ is U+241B, ␊ U+240A, ␦ U+2426.
TEST(ShowAnswerTest, Table) {
  struct Case {
    const char* what;
    std::string text;
    std::string answer;
  };
  const Case cases[] = {
      {"plain", "Cannot find path '/a b' because it does not exist.",
       "Cannot find path '/a b' because it does not exist."},
      {"empty", "", ""},
      {"ESC and a bell", "x '/o\x1b]0;t\a'", "x '/o␛]0;t␇'"},
      {"line feeds, inside and at the end", "a\nb\n", "a␊b␊"},
      {"C1, DEL", "u\xc2\x9b[7m\x7f", "u␦[7m␡"},
      {"not UTF-8, kept", "x\xffy\x01", "x\xffy␁"},
  };
  // Each case's call must unset the variable, which is why the call after the loop finds it unset.
  for (const Case& c : cases) {
    ASSERT_EQ(setenv("_FENK_SHOW", c.text.c_str(), 1), 0);
    EXPECT_EQ(ShowAnswer(), c.answer) << c.what;
    EXPECT_EQ(getenv("_FENK_SHOW"), nullptr) << c.what << ": the variable is left set";
  }
  // Unset: no request, and no answer.
  EXPECT_EQ(ShowAnswer(), std::nullopt);
}

TEST(PartAnswerTest, TheCompiledInFileNamed) {
  ASSERT_EQ(setenv("_FENK_PART", "dir.ps1", 1), 0);
  const std::optional<std::string> part = PartAnswer();
  ASSERT_TRUE(part.has_value());
  EXPECT_EQ(*part, FolderData("hooks/dir.ps1"));
  // Looks for a known token in the text, so that an empty lookup on both sides cannot pass.
  EXPECT_NE(part->find("$PSNativeCommandArgumentPassing"), std::string::npos);
  EXPECT_EQ(getenv("_FENK_PART"), nullptr) << "the variable is left set";
  // The test expects names that are not held, including path forms of the real one, to give empty
  // text rather than nullopt.
  for (const char* name : {"none.ps1", "", "../hooks/dir.ps1", "hooks/dir.ps1"}) {
    ASSERT_EQ(setenv("_FENK_PART", name, 1), 0);
    EXPECT_EQ(PartAnswer(), "") << name;
  }
  EXPECT_EQ(PartAnswer(), std::nullopt);
}

}  // namespace
}  // namespace fenk
