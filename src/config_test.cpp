/*
 * Tests how a name|value list is read into a ConfigSelection, and how that table keeps order,
 * finds names and merges appended entries. Read feeds ReadConfigFrom from a string through a
 * callback that hands out at most step bytes per call and may end in a failing read, and it
 * captures standard error meanwhile. ToMap flattens the result so cases compare by content.
 * Byte-level and length cases run at several step sizes, so a line or a line ending split across
 * reads must give the same table.
 */
#include "config.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace fenk {
namespace {

using Table = std::map<std::string, std::string>;

// A std::map drops the table's order, so tests that compare through it check content only.
Table ToMap(const ConfigSelection& t) {
  Table m;
  for (const auto& e : t.entries()) m[std::string(e.name)] = std::string(e.value);
  return m;
}

// Runs ReadConfigFrom over `input`, handed out `step` bytes per read, and
// gives the table and what was written to standard error.
std::pair<Table, std::string> Read(const std::string& input, size_t step = 1 << 20,
                                   int fail_errno = 0, size_t size_hint = 0) {
  size_t pos = 0;
  // Each call copies at most len, step and the bytes left. Once the input is used up it returns 0,
  // or -1 with errno set when fail_errno is nonzero, so a failure comes only after every byte.
  auto read = [&](char* buf, size_t len) -> ssize_t {
    if (pos == input.size() && fail_errno != 0) {
      errno = fail_errno;
      return -1;
    }
    size_t n = std::min({len, step, input.size() - pos});
    memcpy(buf, input.data() + pos, n);
    pos += n;
    return static_cast<ssize_t>(n);
  };
  testing::internal::CaptureStderr();
  ConfigSelection table = ReadConfigFrom(read, "NAME", size_hint);
  std::string err = testing::internal::GetCapturedStderr();
  return {ToMap(table), err};
}

struct Case {
  const char* what;
  std::string input;
  Table want;
};

TEST(ReadConfig, ByteLevelRules) {
  const std::string bom = "\xef\xbb\xbf";
  // Only a line feed ends a line. One carriage return before it, or at the very end, is dropped. A
  // # skips a line only as its first byte. The first bar splits name from value, and anything from
  // a second bar on is dropped. Nothing is trimmed.
  const Case cases[] = {
      {"empty stream", "", {}},
      {"only comments and empty lines", "# a|b\n\n\r\n#\n", {}},
      {"last line without line feed", "a|1\nb|2", {{"a", "1"}, {"b", "2"}}},
      {"final line feed adds nothing", "a|1\n", {{"a", "1"}}},
      {"crlf drops one cr", "a|1\r\n", {{"a", "1"}}},
      {"two crs keep one", "a|1\r\r\n", {{"a", "1\r"}}},
      {"cr at the very end dropped", "a|1\r", {{"a", "1"}}},
      {"lone cr line is empty", "\r\na|1", {{"a", "1"}}},
      {"cr inside a line stays", "a\rb|1", {{"a\rb", "1"}}},
      {"hash only counts as first byte", " #x|1\n#y|2", {{" #x", "1"}}},
      {"third field ignored", "a|1|2|3", {{"a", "1"}}},
      {"empty value", "a|", {{"a", ""}}},
      {"empty name", "|v", {{"", "v"}}},
      {"only a bar", "|", {{"", ""}}},
      {"no trimming", " a \t| b ", {{" a \t", " b "}}},
      {"later duplicate wins", "a|1\nb|2\na|3", {{"a", "3"}, {"b", "2"}}},
      {"bare line is name and value", "/x/y\n", {{"/x/y", "/x/y"}}},
      {"nul and invalid utf-8 kept",
       std::string("a\0\xff|\xfe\0", 6),
       {{std::string("a\0\xff", 3), std::string("\xfe\0", 2)}}},
      {"byte-order mark belongs to the name", bom + "a|1", {{bom + "a", "1"}}},
      {"byte-order mark spoils a comment", bom + "#a|1", {{bom + "#a", "1"}}},
  };
  for (const Case& c : cases) {
    // Step 1<<20 delivers the input in one read, 1 a byte at a time and 3 at odd places; at step 1
    // the two bytes ending a|1 CR LF come in separate reads, and the value must still be 1.
    for (size_t step : {size_t{1} << 20, size_t{1}, size_t{3}}) {
      auto [table, err] = Read(c.input, step);
      EXPECT_EQ(table, c.want) << c.what << " (read " << step << " bytes at a time)";
      EXPECT_EQ(err, "") << c.what;
    }
  }
}

TEST(ReadConfig, LineLengthBound) {
  // The bound counts a line's bytes without its line feed: 65,533 x's plus |v make 65,535, the
  // most accepted.
  const std::string fits(65535 - 2, 'x');  // with "|v": 65,535 bytes
  const std::string over(65536 - 2, 'y');  // with "|v": 65,536 bytes
  struct {
    const char* what;
    std::string input;
    Table want;
    int too_long;  // the over-long line's number, or 0
  } cases[] = {
      {"65535 in the middle", fits + "|v\nb|2\n", {{fits, "v"}, {"b", "2"}}, 0},
      {"65535 last without lf", "a|1\n" + fits + "|v", {{"a", "1"}, {fits, "v"}}, 0},
      {"65534 plus cr", fits.substr(1) + "|v\r\nb|2", {{fits.substr(1), "v"}, {"b", "2"}}, 0},
      {"65536 in the middle", "a|1\n" + over + "|v\nb|2\n", {{"a", "1"}}, 2},
      {"65536 last without lf", "a|1\n" + over + "|v", {{"a", "1"}}, 2},
      {"65535 plus cr", fits + "|v\r\nb|2", {}, 1},
      {"first line too long", over + "|v\na|1", {}, 1},
      {"comments and empty lines counted", "#\n\r\n\na|1\n" + over + "|v", {{"a", "1"}}, 5},
      {"after many lines", std::string(70000, '\n') + over + "|v", {}, 70001},
  };
  // A carriage return counts toward the bound: 65,534 plus CR passes, 65,535 plus CR fails.
  // Reading stops at the long line, so only entries before it are kept. Its number counts every
  // line, so #, CR, the empty line and a|1 put it at 5.
  for (const auto& c : cases) {
    for (size_t step : {size_t{1} << 20, size_t{4096}}) {
      auto [table, err] = Read(c.input, step);
      EXPECT_EQ(table, c.want) << c.what;
      if (c.too_long != 0) {
        // "2026/12/15 16:50:04 read NAME: line 2: token too long"
        const std::string want =
            "read NAME: line " + std::to_string(c.too_long) + ": token too long\n";
        // LogLine opens with a 20-byte stamp, so only the text after it is compared; min keeps
        // substr in range when nothing was logged.
        EXPECT_EQ(err.substr(std::min<size_t>(20, err.size())), want) << c.what;
      } else {
        EXPECT_EQ(err, "") << c.what;
      }
    }
  }
}

TEST(ReadConfig, ReadErrorKeepsEarlierLinesAndLogsOnce) {
  // Step 5 splits lines, and EIO arrives only after all 11 bytes, so the unterminated c|3 is kept.
  auto [table, err] = Read("a|1\nb|2\nc|3", 5, EIO);
  EXPECT_EQ(table, (Table{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  // "2026/12/15 16:50:04 read NAME: input/output error"
  ASSERT_EQ(err.size(), 20 + std::string("read NAME: input/output error\n").size()) << err;
  EXPECT_EQ(err.substr(20), "read NAME: input/output error\n");
  for (size_t i : {4u, 7u}) EXPECT_EQ(err[i], '/');
  EXPECT_EQ(err[10], ' ');
  for (size_t i : {13u, 16u}) EXPECT_EQ(err[i], ':');
}

TEST(ReadConfig, DirectoryIsAReadError) {
  // Opening / read-only succeeds; the read then fails with EISDIR, which is logged and leaves the
  // table empty.
  int fd = open("/", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  testing::internal::CaptureStderr();
  ConfigSelection table = ReadConfig(fd, "/");
  std::string err = testing::internal::GetCapturedStderr();
  close(fd);
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(err.ends_with(" read /: is a directory\n")) << err;
}

TEST(ReadConfig, ManyEntriesAcrossBlocks) {
  std::string input;
  for (int i = 0; i < 200000; ++i)
    input += "name" + std::to_string(i) + "|/p/" + std::to_string(i) + "\n";
  input += "name7|last\n";
  auto [table, err] = Read(input, 100000);
  ASSERT_EQ(table.size(), 200000u);
  EXPECT_EQ(table["name199999"], "/p/199999");
  EXPECT_EQ(table["name7"], "last");
  EXPECT_EQ(err, "");
}

TEST(ReadConfig, LinesAcrossABufferOfOnlyComments) {
  // Over a buffer's worth of comments, then entries: the line that straddles
  // the buffer's end is carried over within the same buffer.
  std::string input;
  while (input.size() < (3u << 20)) input += "# " + std::string(1000, 'c') + "\n";
  input += "a|1\n" + std::string(60000, 'n') + "|v\nb|2";
  // Each comment line is 1,003 bytes, and together they pass 3 MiB. The 60,000-byte name is within
  // the bound; it is split by the 7,777-byte reads and must come out whole.
  auto [table, err] = Read(input, 7777);
  EXPECT_EQ(table, (Table{{"a", "1"}, {std::string(60000, 'n'), "v"}, {"b", "2"}}));
  EXPECT_EQ(err, "");
}

TEST(GetConfigPath, FollowsHome) {
  const char* saved = getenv("HOME");
  // HOME is copied because setenv and unsetenv may invalidate what getenv returned; it is restored
  // at the end.
  std::string keep = saved ? saved : "";
  struct {
    const char* home;  // nullptr: unset
    const char* want;
  } cases[] = {
      {nullptr, "/dev/null"},
      {"", "/dev/null"},
      {"/home/u", "/home/u/.config/fenk/list"},
      {"/home/u/", "/home/u//.config/fenk/list"},
      {"rel", "rel/.config/fenk/list"},
  };
  // An unset or empty HOME gives /dev/null. Otherwise HOME is joined with /.config/fenk/list
  // without cleaning, so a trailing slash doubles and a relative HOME stays relative.
  for (const auto& c : cases) {
    if (c.home)
      setenv("HOME", c.home, 1);
    else
      unsetenv("HOME");
    EXPECT_EQ(GetConfigPath(), c.want) << (c.home ? c.home : "(unset)");
  }
  if (saved)
    setenv("HOME", keep.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(ConfigSelection, KeepsFirstOrderAndFindsByExactBytes) {
  ConfigSelection t;
  for (int i = 0; i < 1000; ++i) {
    std::string key = std::to_string(i);
    key.insert(0, 1, 'k');
    // key dies each iteration, so the test relies on Copy keeping its own bytes for the view it
    // returns.
    std::string_view k = t.Copy(key);
    t.Set(k, k);
  }
  // Setting an existing name replaces its value in place: k5 stays at index 5.
  t.Set("k5", "five");
  ASSERT_EQ(t.size(), 1000u);
  EXPECT_EQ(t.entries()[5].name, "k5");
  EXPECT_EQ(t.entries()[5].value, "five");
  ASSERT_NE(t.Find("k999"), std::nullopt);
  EXPECT_EQ(*t.Find("k999"), "k999");
  EXPECT_EQ(t.Find("K5"), std::nullopt);
  EXPECT_EQ(t.Find("k5 "), std::nullopt);
  EXPECT_EQ(ConfigSelection().Find(""), std::nullopt);
}

TEST(ConfigSelection, KnowsWhetherANameHoldsALineFeed) {
  ConfigSelection t;
  // Only names count: a's value holds a line feed, yet none is reported until a name gets one.
  t.Set("a", "a\nvalue");
  t.Append("b", "b");
  t.AppendWithoutLineFeed("c", "c");
  t.Merge();
  EXPECT_FALSE(t.NamesHoldLineFeeds());
  t.Set("d\ne", "x");
  EXPECT_TRUE(t.NamesHoldLineFeeds());
  ConfigSelection appended;
  appended.Append("\n", "x");
  EXPECT_TRUE(appended.NamesHoldLineFeeds());
  // A list's lines end at line feeds, so its names hold none.
  EXPECT_FALSE(ReadConfigFrom(
                   [done = false](char* buf, size_t) mutable -> ssize_t {
                     if (std::exchange(done, true)) return 0;
                     memcpy(buf, "a|\nb\n\n|c\n", 10);
                     return 10;
                   },
                   "NAME")
                   .NamesHoldLineFeeds());
}

TEST(ConfigSelection, MergeOfAppendedEntriesMatchesSetOneByOne) {
  // Repeats near and far apart, within one batch of merging and across many,
  // merged once at the end and in two goes.
  std::vector<std::pair<std::string, std::string>> input;
  for (int i = 0; i < 3000; ++i) {
    // Every third i reuses key i/7: n0 comes from i = 0, 3 and 6, while n301, first set at i =
    // 301, returns at i = 2109, across the merge at 1234.
    int key = i % 3 == 0 ? i / 7 : i;
    // (Built with append: g++ 12 warns falsely about "n" + std::to_string.)
    input.emplace_back(std::string("n").append(std::to_string(key)),
                       std::string("v").append(std::to_string(i)));
  }
  ConfigSelection one_by_one, merged_once, merged_twice;
  for (size_t i = 0; i < input.size(); ++i) {
    auto& [name, value] = input[i];
    // Set keeps a name at its first place with its last value. The appended tables count nothing
    // before Merge and must match this one after it.
    one_by_one.Set(one_by_one.Copy(name), one_by_one.Copy(value));
    merged_once.Append(merged_once.Copy(name), merged_once.Copy(value));
    merged_twice.Append(merged_twice.Copy(name), merged_twice.Copy(value));
    if (i == 1234) merged_twice.Merge();
  }
  EXPECT_EQ(merged_once.size(), 0u);
  merged_once.Merge();
  merged_twice.Merge();
  for (const ConfigSelection* t : {&merged_once, &merged_twice}) {
    ASSERT_EQ(t->size(), one_by_one.size());
    for (size_t i = 0; i < t->size(); ++i) {
      EXPECT_EQ(t->entries()[i].name, one_by_one.entries()[i].name);
      EXPECT_EQ(t->entries()[i].value, one_by_one.entries()[i].value);
    }
    EXPECT_EQ(t->Find("n0"), "v6");  // from i = 0, 3 and 6
  }
}

TEST(ReadConfig, SizeHintWrongOrExact) {
  // A file read with the size it had when opened: exact, or it has grown since.
  const std::string longest = "L|" + std::string(65533, 'x');
  const std::string input = "a|1\n" + longest + "\nb|2\nc|3";
  const Table want = {{"a", "1"}, {"L", longest.substr(2)}, {"b", "2"}, {"c", "3"}};
  // The hints are the exact size, 65,547 bytes, two far below it and one above it. With each of
  // them, the 65,535-byte line, the longest the bound allows, must read the same.
  for (size_t hint : {input.size(), size_t{1}, size_t{5}, size_t{70000}}) {
    for (size_t step : {size_t{1} << 20, size_t{3}}) {
      auto [table, err] = Read(input, step, 0, hint);
      EXPECT_EQ(table, want) << "hint " << hint << ", step " << step;
      EXPECT_EQ(err, "") << "hint " << hint << ", step " << step;
    }
  }
}

}  // namespace
}  // namespace fenk
