#ifndef FENK_SHOW_H_
#define FENK_SHOW_H_

#include <string>
#include <string_view>

namespace fenk {

// `bytes` as a message shows a path or a name, so that it cannot drive a
// terminal: each C0 control byte b (0x00-0x1F) as its Control Pictures sign
// U+2400+b, DEL as U+2421, each C1 control in UTF-8 (C2 80 to C2 9F) as one
// U+2426; every other byte, invalid UTF-8 included, as it is. Text without
// such a control comes back unchanged.
std::string Shown(std::string_view bytes);

// True when `bytes` holds a control that Shown would show as a sign.
bool HoldsControl(std::string_view bytes);

// The length of the valid UTF-8 sequence of two to four bytes that starts
// at `i` of `s`, or 0 when none does (an ASCII byte, a stray or missing
// continuation byte, an overlong form, a surrogate, a code point past
// U+10FFFF).
size_t Utf8SequenceAt(std::string_view s, size_t i);

// The system's description of the error number `err`, in lower case, as
// messages give it: "permission denied".
std::string ErrorText(int err);

}  // namespace fenk

#endif  // FENK_SHOW_H_
