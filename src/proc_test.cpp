/*
 * Tests for TrimSpace, LookPath, execWith and execRaw. TrimSpace and the failure cases are
 * table-driven, each case named in its failure message. The PathSearch fixture makes a scratch
 * directory under /tmp, saves PATH in SetUp and restores it in TearDown, so its tests may set or
 * unset PATH freely. The exec tests set PATH to the system directories and run cat or sh as real
 * children.
 */
#include "proc.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fenk {
namespace {

namespace fs = std::filesystem;

// The cases probe the edges of the byte matching: U+200B is E2 80 8B, one past the last
// en-quad-to-hair-space byte 8A, so it stays; a lone or cut-short sequence is never space.
TEST(TrimSpace, UnicodeWhiteSpaceAtBothEnds) {
  struct {
    const char* what;
    std::string in;
    std::string want;
  } cases[] = {
      {"ascii", " \t\n\v\f\rname\r\n", "name"},
      {"inner space kept", "\ta b\nc ", "a b\nc"},
      {"all space", " \n\t", ""},
      {"nel and nbsp", "\xc2\x85\xc2\xa0x\xc2\xa0", "x"},
      {"ogham", "\xe1\x9a\x80x\xe1\x9a\x80", "x"},
      {"en quad to hair space", "\xe2\x80\x80\xe2\x80\x8ax\xe2\x80\x85", "x"},
      {"line and paragraph separators", "\xe2\x80\xa8x\xe2\x80\xa9", "x"},
      {"narrow nbsp, math space, ideographic", "\xe2\x80\xafx\xe2\x81\x9f\xe3\x80\x80", "x"},
      {"zero width space is not white space", "\xe2\x80\x8bx\xe2\x80\x8b",
       "\xe2\x80\x8bx\xe2\x80\x8b"},
      {"lone continuation byte stays", "\xa0x\x85", "\xa0x\x85"},
      {"truncated sequence stays", "x\xe2\x80", "x\xe2\x80"},
      {"invalid lead byte before nbsp", "x\xff\xc2\xa0", "x\xff"},
      {"nul is not space", std::string("\0x\0", 3), std::string("\0x\0", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimSpace(c.in), c.want) << c.what;
}

// A PATH of scratch directories, restored when the test ends.
class PathSearch : public testing::Test {
 protected:
  // had_path_ keeps an unset PATH apart from an empty one, so TearDown puts back exactly what was
  // there.
  void SetUp() override {
    char tmpl[] = "/tmp/fenk-path.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    const char* p = getenv("PATH");
    had_path_ = p != nullptr;
    if (p) saved_ = p;
  }
  void TearDown() override {
    if (had_path_)
      setenv("PATH", saved_.c_str(), 1);
    else
      unsetenv("PATH");
    fs::remove_all(root_);
  }
  // Makes DIR/name with the given mode, and gives DIR.
  std::string Make(const std::string& dir, const std::string& name, mode_t mode) {
    fs::create_directories(root_ + "/" + dir);
    std::string path = root_ + "/" + dir + "/" + name;
    // Any content will do: the search only checks the file's mode and kind, and the file is never
    // run.
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), mode);
    return root_ + "/" + dir;
  }
  std::string root_, saved_;
  bool had_path_ = false;
};

// Each entry before the good one is passed over for a different reason: no such directory, a file
// without execute permission, a directory named prog. The later one shows that the first match
// wins.
TEST_F(PathSearch, FindsTheFirstExecutableFile) {
  std::string noexec = Make("a", "prog", 0644);
  fs::create_directories(root_ + "/b/prog");  // a directory of that name
  std::string good = Make("c", "prog", 0755);
  std::string later = Make("d", "prog", 0755);
  setenv("PATH", (root_ + "/missing:" + noexec + ":" + root_ + "/b:" + good + ":" + later).c_str(),
         1);
  auto found = LookPath("prog");
  ASSERT_TRUE(found.has_value()) << found.error().what;
  EXPECT_EQ(*found, good + "/prog");
  EXPECT_FALSE(LookPath("nothing").has_value());
}

// "empty entry first" becomes ":good", whose empty entry means the current directory, like ".";
// both are refused there even though a good absolute entry follows.
TEST_F(PathSearch, NeverRunsFromRelativeOrMissingPath) {
  std::string good = Make("c", "prog", 0755);
  struct {
    const char* what;
    const char* path;  // nullptr: unset
  } cases[] = {
      {"unset", nullptr},        {"empty", ""}, {"relative dir first", "c"}, {"dot first", "."},
      {"empty entry first", ""},
  };
  std::string holder;
  for (const auto& c : cases) {
    if (c.path == nullptr) {
      unsetenv("PATH");
    } else {
      holder = c.path;
      if (std::string(c.what) == "dot first" || std::string(c.what) == "empty entry first") {
        holder += ":" + good;
      }
      setenv("PATH", holder.c_str(), 1);
    }
    // The relative entries only name the program when run from root_; a
    // relative search is made from the current directory, so change there.
    std::string cwd = fs::current_path();
    // A relative entry is only refused when it actually holds the program, so the current
    // directory is moved to where it does. It is put back afterwards.
    fs::current_path(std::string(c.what) == "relative dir first" ? root_ : good);
    EXPECT_FALSE(LookPath("prog").has_value()) << c.what;
    fs::current_path(cwd);
  }
}

// No stat is made: a name with a slash comes back even when PATH is unset and the file does not
// exist.
TEST_F(PathSearch, NameWithSlashIsUsedAsIs) {
  unsetenv("PATH");
  auto found = LookPath("./x/prog");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, "./x/prog");
}

TEST(ExecWith, FeedsInputAndTrimsOutput) {
  setenv("PATH", "/usr/bin:/bin", 1);
  // Two leading spaces and the trailing " \n" are trimmed; the inner line feed stays.
  auto out = execWith("  a\nb \n", {"cat"});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "a\nb");
}

TEST(ExecRaw, GivesTheOutputAsItStands) {
  setenv("PATH", "/usr/bin:/bin", 1);
  std::string_view data = " a \xc2\xa0\n\n";
  auto out = execRaw([&data] { return std::exchange(data, {}); }, {"cat"});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, " a \xc2\xa0\n\n");
}

// 8 MiB is far more than a pipe holds; writing it all before reading would leave both processes
// waiting on each other.
TEST(ExecWith, LargeInputAndOutputDoNotDeadlock) {
  setenv("PATH", "/usr/bin:/bin", 1);
  std::string big(8 << 20, 'x');
  auto out = execWith(big, {"cat"});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->size(), big.size());
}

TEST(ExecWith, TakesInputPieceByPieceUntilAnEmptyOne) {
  setenv("PATH", "/usr/bin:/bin", 1);
  // Pieces of every size, one larger than a pipe holds, given only when asked.
  std::vector<std::string> pieces = {"a", std::string(300 << 10, 'b'), "\n", "c", "", "never"};
  size_t next = 0, asked = 0;
  auto out = execWith(
      [&]() -> std::string_view {
        ++asked;
        return pieces[next++];
      },
      {"cat"});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, "a" + pieces[1] + "\nc");
  // Five calls: the empty fifth piece ends the input, so "never" is not asked for.
  EXPECT_EQ(asked, 5u);
}

TEST(ExecWith, FailuresGiveAnError) {
  setenv("PATH", "/usr/bin:/bin", 1);
  struct {
    const char* what;
    std::vector<std::string> command;
  } cases[] = {
      {"non-zero status discards output", {"sh", "-c", "echo out; exit 1"}},
      {"death by signal", {"sh", "-c", "echo out; kill -9 $$"}},
      {"not found", {"no-such-program-here"}},
      {"not executable", {"/etc/passwd"}},
  };
  for (const auto& c : cases) {
    auto out = execWith("data", c.command);
    EXPECT_FALSE(out.has_value()) << c.what;
  }
}

TEST(ExecWith, ChildClosingInputEarlyIsNoFailure) {
  setenv("PATH", "/usr/bin:/bin", 1);
  std::string big(16 << 20, 'x');
  // The writes then fail with EPIPE under the blocked SIGPIPE, which Feed treats as the end of the
  // input.
  auto out = execWith(big, {"sh", "-c", "exec 0<&-; echo chosen"});
  ASSERT_TRUE(out.has_value()) << out.error().what;
  EXPECT_EQ(*out, "chosen");
}

}  // namespace
}  // namespace fenk
