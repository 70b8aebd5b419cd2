/*
 * Tests the path helpers and FindDirs against real trees. Scratch makes a fresh directory under
 * /tmp for each test and removes it afterwards. Names turns a table into a set while checking that
 * each name equals its value. The cases cover cleaning by text, links followed or not, odd bytes
 * in names, line-feed tracking, open failures and their log lines, and order kept across threaded
 * link checks.
 */
#include "dirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fenk {
namespace {

namespace fs = std::filesystem;

TEST(CleanPath, ResolvesByText) {
  // Only whole elements . and .. are special: ..b and .c are ordinary names, and blanks, bars and
  // line feeds pass through.
  struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"/", "/"},
      {"//", "/"},
      {"/a/b/", "/a/b"},
      {"/a//b///c", "/a/b/c"},
      {"/a/./b/.", "/a/b"},
      {"/a/b/../c", "/a/c"},
      {"/a/b/../..", "/"},
      {"/..", "/"},
      {"/../../a", "/a"},
      {"/a/../../b/..", "/"},
      {"/a/..b/.c", "/a/..b/.c"},
      {"/a b/|/\n", "/a b/|/\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
}

// A scratch directory tree, removed when the test ends.
class Scratch : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp creates the directory and rewrites the X's in tmpl itself, so root_ is copied from
    // it.
    char tmpl[] = "/tmp/fenk-dirs.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    // Giving the owner full access again lets remove_all enter the root.
    chmod(root_.c_str(), 0755);
    fs::remove_all(root_);
  }
  std::set<std::string> Names(const ConfigSelection& t) {
    std::set<std::string> names;
    for (const auto& e : t.entries()) {
      EXPECT_EQ(e.name, e.value);
      names.insert(std::string(e.name));
    }
    return names;
  }
  std::string root_;
};

TEST_F(Scratch, IsDirFollowsLinks) {
  fs::create_directory(root_ + "/d");
  std::FILE* f = std::fopen((root_ + "/f").c_str(), "w");
  std::fclose(f);
  fs::create_directory_symlink(root_ + "/d", root_ + "/to-d");
  fs::create_symlink(root_ + "/f", root_ + "/to-f");
  fs::create_symlink(root_ + "/none", root_ + "/broken");
  EXPECT_TRUE(IsDir(root_ + "/d"));
  EXPECT_TRUE(IsDir(root_ + "/to-d"));
  EXPECT_FALSE(IsDir(root_ + "/f"));
  EXPECT_FALSE(IsDir(root_ + "/to-f"));
  EXPECT_FALSE(IsDir(root_ + "/broken"));
  EXPECT_FALSE(IsDir(root_ + "/none"));
  EXPECT_FALSE(IsDir(""));
}

TEST_F(Scratch, FindDirsListsSubdirectoriesUnderAbsolutePaths) {
  // A hidden name, a blank, a bar and a line feed must all be listed; . and .. never are.
  for (const char* d : {"plain", ".hidden", "with blank", "a|b", "line\nfeed"}) {
    fs::create_directory(root_ + "/" + d);
  }
  std::fclose(std::fopen((root_ + "/file").c_str(), "w"));
  fs::create_directory_symlink(root_ + "/plain", root_ + "/link");
  fs::create_symlink(root_ + "/file", root_ + "/to-file");
  fs::create_symlink(root_ + "/none", root_ + "/broken");

  std::set<std::string> want;
  // link counts under its own path; the file, the link to it and the broken link are left out.
  for (const char* d : {"plain", ".hidden", "with blank", "a|b", "line\nfeed", "link"}) {
    want.insert(root_ + "/" + d);
  }
  // A trailing slash, a doubled slash, a .. and a . all clean to root_, so each spelling gives the
  // same paths.
  for (std::string path : {root_, root_ + "/", root_ + "//plain/..", root_ + "/./"}) {
    auto t = FindDirs(path);
    ASSERT_TRUE(t.has_value()) << path;
    EXPECT_EQ(Names(*t), want) << path;
  }
}

TEST_F(Scratch, FindDirsTellsWhetherAPathHoldsALineFeed) {
  for (const char* d : {"a/plain", "b/plain", "b/line\nfeed", "c\nd/plain"}) {
    fs::create_directories(root_ + "/" + d);
  }
  struct {
    const char* dir;
    bool line_feeds;
  } cases[] = {{"a", false}, {"b", true}, {"c\nd", true}, {"", true}};
  for (const auto& c : cases) {
    auto t = FindDirs(root_ + "/" + c.dir);
    ASSERT_TRUE(t.has_value()) << c.dir;
    EXPECT_EQ(t->NamesHoldLineFeeds(), c.line_feeds) << c.dir;
  }
}

TEST_F(Scratch, FindDirsOfEmptyDirectoryIsAnEmptyTable) {
  testing::internal::CaptureStderr();
  auto t = FindDirs(root_);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(t.has_value());
  EXPECT_TRUE(t->empty());
}

TEST_F(Scratch, FindDirsOfWhatCannotBeOpenedLogsItsAbsolutePathAndWhy) {
  std::fclose(std::fopen((root_ + "/file").c_str(), "w"));
  struct {
    std::string path;
    std::string message;
  } cases[] = {
      {root_ + "/missing", "open " + root_ + "/missing: no such file or directory"},
      {root_ + "/file/", "open " + root_ + "/file: not a directory"},
      {root_ + "/a\x1b[1m", "open " + root_ + "/a\xe2\x90\x9b[1m: no such file or directory"},
  };
  // root_/file/ is cleaned before opening, so its message lacks the trailing slash. The escape
  // byte in the last path is logged as the sign Shown gives it.
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(FindDirs(c.path).has_value()) << c.path;
    const std::string err = testing::internal::GetCapturedStderr();
    // After the date and the time, "2026/12/15 16:50:04 ".
    EXPECT_EQ(err.substr(std::min<size_t>(20, err.size())), c.message + "\n") << err;
  }
}

TEST(FindDirs, RootGivesSingleSlashPaths) {
  auto t = FindDirs("/");
  ASSERT_TRUE(t.has_value());
  ASSERT_FALSE(t->empty());
  for (const auto& e : t->entries()) {
    EXPECT_EQ(e.name[0], '/');
    EXPECT_NE(e.name[1], '/') << e.name;
    EXPECT_EQ(e.name.find('/', 1), std::string_view::npos) << e.name;
  }
  // /tmp must be listed, since Scratch makes its trees there.
  EXPECT_NE(t->Find("/tmp"), std::nullopt);
}

TEST_F(Scratch, ManyLinksAreCheckedInTheListingOrder) {
  // Enough links that their checks are spread over threads: links to
  // directories, to files, to nothing and to links, among plain entries.
  const std::string d = root_ + "/many";
  fs::create_directories(d + "/target");
  { std::ofstream(d + "/file"); }
  // (insert, not "e" + std::to_string: g++ 12 warns about that falsely.)
  auto name = [](int i) { return std::to_string(i).insert(0, 1, 'e'); };
  for (int i = 0; i < 6000; ++i) {
    const std::string n = d + "/" + name(i);
    // Cases 0, 1 and 4 are directories; case 4 reaches one through the case-1 link three back.
    // With target, that makes 1,000 × 3 + 1 = 3,001. The 4,000 links are enough for their checks
    // to be split over threads where several processors are present.
    switch (i % 6) {
      case 0:
        fs::create_directory(n);
        break;
      case 1:
        fs::create_directory_symlink("target", n);
        break;
      case 2:
        fs::create_symlink("file", n);
        break;
      case 3:
        fs::create_symlink("nothing", n);
        break;
      case 4:
        fs::create_symlink(name(i - 3), n);
        break;  // to a link to target
      case 5: {
        std::ofstream f(n);
      } break;
    }
  }
  std::vector<std::string> want;
  // The iterator gives the directory's listing order, which FindDirs must keep.
  for (const auto& e : fs::directory_iterator(d)) {
    if (fs::is_directory(e.path())) want.push_back(e.path().string());
  }
  ASSERT_EQ(want.size(), 3001u);
  auto t = FindDirs(d);
  ASSERT_TRUE(t.has_value());
  std::vector<std::string> got;
  for (const auto& e : t->entries()) got.emplace_back(e.name);
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace fenk
