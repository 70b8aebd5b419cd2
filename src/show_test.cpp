/*
 * Checks Shown and HoldsControl byte by byte. Every C0 byte b becomes E2 90 80+b, and every C2-led
 * C1 control becomes the one sign U+2426. A table covers C2-led characters that are not controls,
 * invalid UTF-8 and the signs themselves, all kept as they are.
 */
#include "show.h"

#include <gtest/gtest.h>

#include <string>

namespace fenk {
namespace {

TEST(Shown, EachC0ControlAsItsControlPicture) {
  for (int b = 0; b < 0x20; ++b) {
    // For example, b = 0x0A gives E2 90 8A, the line feed sign ␊.
    const std::string sign = {'\xe2', '\x90', static_cast<char>(0x80 + b)};
    EXPECT_EQ(Shown(std::string{'a', static_cast<char>(b), 'z'}), "a" + sign + "z") << b;
  }
}

TEST(Shown, EachC1ControlInUtf8AsOneSign) {
  for (int b = 0x80; b < 0xa0; ++b) {
    EXPECT_EQ(Shown(std::string{'a', '\xc2', static_cast<char>(b), 'z'}), "a␦z") << b;
  }
}

// The signs are written out as text here: ␊ is E2 90 8A, ␦ is E2 90 A6.
TEST(Shown, Table) {
  struct Case {
    const char* what;
    std::string in;
    std::string want;
  };
  // In "C2 twice, then C1", the first C2 is followed by C2, which is no 80 to 9F byte, so it
  // stays. The second C2 and 9B form the control.
  const Case cases[] = {
      {"empty", "", ""},
      {"plain path", "/home/u/src dir", "/home/u/src dir"},
      {"NUL", std::string("a\0b", 3), "a␀b"},
      {"line feed", "a\nb", "a␊b"},
      {"ESC, BEL: a title sequence", "x\033]0;T\007y", "x␛]0;T␇y"},
      {"DEL", "a\x7f", "a␡"},
      {"C1 CSI", "x\u009b31m", "x␦31m"},
      {"controls in a row", "\r\n\x7f\u0085\x01", "␍␊␡␦␁"},
      {"u umlaut", "\u00fc", "\u00fc"},
      {"check mark", "\u2713", "\u2713"},
      {"no-break space, C2-led but no C1", "\u00a0", "\u00a0"},
      {"U+00BF, C2-led but no C1", "\u00bf", "\u00bf"},
      {"the line feed sign itself", "␊", "␊"},
      {"the C1 sign itself", "␦", "␦"},
      {"lone C2 at the end", "a\xc2", "a\xc2"},
      {"C2 then a letter", "\xc2Z", "\xc2Z"},
      {"C2 then a control", "\xc2\033", "\xc2␛"},
      {"C2 twice, then C1", "\xc2\xc2\x9b", "\xc2␦"},
      {"lone 9B", "a\x9b", "a\x9b"},
      {"FF", "\xff", "\xff"},
      {"C1 in an overlong form", "\xe0\x82\x9b", "\xe0\x82\x9b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Shown(c.in), c.want) << c.what;
    // HoldsControl must be true exactly where Shown changes the text.
    EXPECT_EQ(HoldsControl(c.in), c.want != c.in) << c.what;
  }
}

}  // namespace
}  // namespace fenk
