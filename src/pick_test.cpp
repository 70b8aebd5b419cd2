#include "pick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fenk {
namespace {

// The sign for a line feed, ␊, is E2 90 8A; "\\x" is a backslash and an x.
struct ShownCase {
  const char* what;
  std::string name;
  std::string shown;  // the name itself when it is plain
};

const ShownCase kShownCases[] = {
    {"empty", "", ""},
    {"ASCII", "/home/u/src dir", "/home/u/src dir"},
    {"ASCII past eight bytes", "/0123456789abcdefghij/", "/0123456789abcdefghij/"},
    {"DEL and other controls but a line feed", "a\x7f\t\x1b[1m", "a\x7f\t\x1b[1m"},
    {"two-byte character", "caf\u00e9", "caf\u00e9"},
    {"three-byte character", "\u2713 done", "\u2713 done"},
    {"four-byte character", "\U0001f600", "\U0001f600"},
    {"the last code point", "\U0010ffff", "\U0010ffff"},
    {"the replacement character itself", "\ufffd", "\ufffd"},
    {"a line feed sign itself", "x\u240ay", "x\u240ay"},
    {"a name spelling a shown byte", "caf\\xe9", "caf\\xe9"},
    {"line feed", "a\nb", "a\u240ab"},
    {"line feed past eight bytes", "0123456789\n", "0123456789\u240a"},
    {"only a line feed", "\n", "\u240a"},
    {"lone Latin-1 byte", "caf\xe9", "caf\\xe9"},
    {"lone byte past eight bytes", "0123456789\xe8", "0123456789\\xe8"},
    {"a byte alone", "\xe9", "\\xe9"},
    {"FF FE", "\xff\xfe", "\\xff\\xfe"},
    {"a lead byte before ASCII", "\xc3\x28", "\\xc3("},
    {"a lone continuation byte", "\x80x", "\\x80x"},
    {"a sequence cut short at the end", "ab\xe2\x82", "ab\\xe2\\x82"},
    {"a sequence cut short by ASCII", "\xe2\x82x", "\\xe2\\x82x"},
    {"overlong slash, two bytes", "\xc0\xaf", "\\xc0\\xaf"},
    {"overlong slash, three bytes", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"overlong, four bytes", "\xf0\x8f\xbf\xbf", "\\xf0\\x8f\\xbf\\xbf"},
    {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"F5 and up", "\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
    {"mixed", "\u00e9\xe9\n", "\u00e9\\xe9\u240a"},
};

TEST(PlainName, ValidUtf8WithoutALineFeed) {
  for (const auto& c : kShownCases) {
    EXPECT_EQ(PlainName(c.name), c.shown == c.name) << c.what;
  }
}

TEST(ShownName, EachLineFeedAndEachByteOutsideUtf8AsASign) {
  for (const auto& c : kShownCases) {
    EXPECT_EQ(ShownName(c.name), c.shown) << c.what;
    // What is shown is itself plain: the finder answers with these bytes.
    EXPECT_TRUE(PlainName(ShownName(c.name))) << c.what;
  }
}

// Each byte from 80 to FF alone, between ASCII letters, is a sign of its own:
// names that differ in one such byte are shown apart.
TEST(ShownName, EveryHighByteAloneIsItsHexValue) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (int b = 0x80; b <= 0xff; ++b) {
    const std::string want = {'a', '\\', 'x', kHex[b >> 4], kHex[b & 15], 'z'};
    EXPECT_EQ(ShownName(std::string{'a', static_cast<char>(b), 'z'}), want) << b;
  }
}

TEST(ShownLines, LeadBackByteForByteAndNumberClashes) {
  struct Case {
    std::string name;
    std::string line;  // empty for a plain name, offered as it is
  };
  const std::vector<Case> cases = {
      {"caf\xe9", "caf\\xe9 (2)"},  // after the plain name that spells it
      {"caf\xe8", "caf\\xe8"},
      {"caf\\xe9", ""},
      {"x\ny", "x\u240ay (2)"},
      {"x\u240ay", ""},
      {"\xe9", "\\xe9 (3)"},  // past two plain names
      {"\\xe9", ""},
      {"\\xe9 (2)", ""},
      {"q\n\u240a", "q\u240a\u240a"},  // two names shown alike: the later gets a number
      {"q\u240a\n", "q\u240a\u240a (2)"},
  };
  ConfigSelection config;
  for (size_t i = 0; i < cases.size(); ++i) {
    config.Set(config.Copy(cases[i].name), config.Copy("/v/" + std::to_string(i)));
  }
  ShownLines shown(config);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(PlainName(c.name), c.line.empty()) << c.name;
    if (c.line.empty()) continue;
    EXPECT_EQ(shown.Add(config.entries()[i]), c.line) << c.name;
  }
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    if (c.line.empty()) {
      // A plain name's own line is no shown line: the table finds it.
      EXPECT_EQ(shown.Find(c.name), std::nullopt) << c.name;
      EXPECT_EQ(config.Find(c.name), "/v/" + std::to_string(i)) << c.name;
    } else {
      EXPECT_EQ(shown.Find(c.line), "/v/" + std::to_string(i)) << c.name;
      EXPECT_EQ(config.Find(c.line), std::nullopt) << c.name;
    }
  }
  // What fzf answers for a name it cannot show leads nowhere.
  EXPECT_EQ(shown.Find("caf\ufffd"), std::nullopt);
  EXPECT_EQ(config.Find("caf\ufffd"), std::nullopt);
}

}  // namespace
}  // namespace fenk
