// Fuzzes TrimSpace against a model: the text decoded as UTF-8 here, and
// White_Space taken from the Unicode Character Database's list, written out.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "proc.h"

namespace {

// PropList.txt, White_Space: every code point with the property, as ranges.
constexpr struct {
  char32_t first, last;
} kWhiteSpace[] = {
    {0x0009, 0x000D},  // <control-0009>..<control-000D>
    {0x0020, 0x0020},  // SPACE
    {0x0085, 0x0085},  // <control-0085>
    {0x00A0, 0x00A0},  // NO-BREAK SPACE
    {0x1680, 0x1680},  // OGHAM SPACE MARK
    {0x2000, 0x200A},  // EN QUAD..HAIR SPACE
    {0x2028, 0x2028},  // LINE SEPARATOR
    {0x2029, 0x2029},  // PARAGRAPH SEPARATOR
    {0x202F, 0x202F},  // NARROW NO-BREAK SPACE
    {0x205F, 0x205F},  // MEDIUM MATHEMATICAL SPACE
    {0x3000, 0x3000},  // IDEOGRAPHIC SPACE
};

bool IsWhiteSpace(char32_t c) {
  for (auto r : kWhiteSpace) {
    if (c >= r.first && c <= r.last) return true;
  }
  return false;
}

// The code point that the whole of `s` encodes as one well-formed UTF-8
// sequence (shortest form, no surrogate, at most U+10FFFF), or nothing.
std::optional<char32_t> DecodeOne(std::string_view s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  size_t len;
  char32_t c;
  if (b(0) < 0x80) {
    len = 1, c = b(0);
  } else if ((b(0) & 0xE0) == 0xC0) {
    len = 2, c = b(0) & 0x1F;
  } else if ((b(0) & 0xF0) == 0xE0) {
    len = 3, c = b(0) & 0x0F;
  } else if ((b(0) & 0xF8) == 0xF0) {
    len = 4, c = b(0) & 0x07;
  } else {
    return std::nullopt;
  }
  if (s.size() != len) return std::nullopt;
  for (size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (b(i) & 0x3F);
  }
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// The byte count of a white-space character that `s` starts (or, with
// `at_end`, ends) with, or 0.
size_t SpaceAt(std::string_view s, bool at_end) {
  for (size_t n = 1; n <= 4 && n <= s.size(); ++n) {
    auto c = DecodeOne(at_end ? s.substr(s.size() - n) : s.substr(0, n));
    if (c) return IsWhiteSpace(*c) ? n : 0;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view want = text;
  while (size_t n = SpaceAt(want, false)) want.remove_prefix(n);
  while (size_t n = SpaceAt(want, true)) want.remove_suffix(n);

  std::string_view got = fenk::TrimSpace(text);
  // The same bytes at the same place: a view into the input.
  if (got.data() != want.data() || got.size() != want.size()) abort();
  return 0;
}
