// Fuzzes Shown: its output holds no C0 control, no DEL and no C1 control in
// UTF-8; text without controls comes back unchanged; and text that holds
// none of the signs reads back one to one, each sign to the control it
// stands for (every C1 control to C2 80, since they share one sign).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "show.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

unsigned char At(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// The last byte of the sign that starts at `i` (E2 90 80 to E2 90 A1, or
// E2 90 A6), or 0.
unsigned char SignAt(std::string_view s, size_t i) {
  if (i + 2 >= s.size() || At(s, i) != 0xe2 || At(s, i + 1) != 0x90) return 0;
  unsigned char last = At(s, i + 2);
  return (last >= 0x80 && last <= 0xa1) || last == 0xa6 ? last : 0;
}

// Whether a C1 control in UTF-8 starts at `i`.
bool C1At(std::string_view s, size_t i) {
  return i + 1 < s.size() && At(s, i) == 0xc2 && At(s, i + 1) >= 0x80 && At(s, i + 1) <= 0x9f;
}

// The signs read back as the controls they stand for.
std::string Unshown(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char last = SignAt(s, i);
    if (last == 0) {
      out.push_back(s[i++]);
      continue;
    }
    if (last == 0xa6) {
      out.append("\xc2\x80");
    } else {
      out.push_back(static_cast<char>(last == 0xa1 ? 0x7f : last - 0x80));
    }
    i += 3;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::string shown = fenk::Shown(in);

  for (size_t i = 0; i < shown.size(); ++i) {
    Check(At(shown, i) >= 0x20 && At(shown, i) != 0x7f && !C1At(shown, i));
  }

  bool controls = false, signs = false;
  std::string canonical;  // the input with every C1 control as C2 80
  for (size_t i = 0; i < in.size(); ++i) {
    signs |= SignAt(in, i) != 0;
    if (C1At(in, i)) {
      controls = true;
      canonical.append("\xc2\x80");
      ++i;
      continue;
    }
    controls |= At(in, i) < 0x20 || At(in, i) == 0x7f;
    canonical.push_back(in[i]);
  }
  if (!controls) Check(shown == in);
  if (!signs) Check(Unshown(shown) == canonical);
  return 0;
}
