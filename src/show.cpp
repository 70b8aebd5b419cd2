#include "show.h"

#include <string.h>

namespace fenk {

namespace {

// The length of the control that starts at `i`: 1 for a C0 control or DEL,
// 2 for a C1 control in UTF-8, 0 for none.
size_t ControlAt(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x20 || b == 0x7f) return 1;
  if (b == 0xc2 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xe0) == 0x80) {
    return 2;
  }
  return 0;
}

}  // namespace

bool HoldsControl(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (ControlAt(bytes, i) != 0) return true;
  }
  return false;
}

std::string Shown(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size() && ControlAt(bytes, i) == 0) ++i;
  std::string out(bytes.substr(0, i));
  if (i == bytes.size()) return out;
  // Each sign takes three bytes where the control took one or two.
  out.reserve(bytes.size() + 2 * (bytes.size() - i));
  while (i < bytes.size()) {
    const size_t n = ControlAt(bytes, i);
    if (n == 0) {
      out.push_back(bytes[i++]);
      continue;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    // U+2400 to U+2426 are E2 90 80 to E2 90 A6 in UTF-8.
    const unsigned char last = n == 2 ? 0xa6 : b == 0x7f ? 0xa1 : 0x80 + b;
    out.append("\xe2\x90").push_back(static_cast<char>(last));
    i += n;
  }
  return out;
}

// The length of the valid UTF-8 sequence of two to four bytes that starts
// at `i`, or 0 when none does (as for an ASCII byte).
size_t Utf8SequenceAt(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0; };
  auto cont = [](unsigned char b) { return (b & 0xc0) == 0x80; };
  const unsigned char b0 = at(0), b1 = at(1);
  // The second byte's range excludes overlong forms (E0, F0), surrogates
  // (ED) and code points past U+10FFFF (F4).
  unsigned char lo = 0x80, hi = 0xbf;
  size_t len;
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    len = 2;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    len = 3;
    if (b0 == 0xe0) lo = 0xa0;
    if (b0 == 0xed) hi = 0x9f;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    len = 4;
    if (b0 == 0xf0) lo = 0x90;
    if (b0 == 0xf4) hi = 0x8f;
  } else {
    return 0;
  }
  if (b1 < lo || b1 > hi) return 0;
  for (size_t k = 2; k < len; ++k) {
    if (!cont(at(k))) return 0;
  }
  return len;
}

std::string ErrorText(int err) {
  std::string text = strerror(err);
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace fenk
