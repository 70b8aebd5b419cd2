// Fuzzes CleanPath on absolute paths: its result is absolute, holds no "//"
// and no "." or ".." element, ends in "/" only as the root, is left as it is
// by a second cleaning, and agrees with a model that walks the elements.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dirs.h"

namespace {

void Check(bool ok) {
  if (!ok) abort();
}

// The model: the elements kept on a stack, ".." popping one (none at the root).
std::string Model(std::string_view path) {
  std::vector<std::string_view> stack;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view elem = path.substr(start, end - start);
    if (elem == "..") {
      if (!stack.empty()) stack.pop_back();
    } else if (!elem.empty() && elem != ".") {
      stack.push_back(elem);
    }
    start = end + 1;
  }
  std::string out;
  for (std::string_view e : stack) out.append("/").append(e);
  return out.empty() ? "/" : out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = "/";
  path.append(reinterpret_cast<const char*>(data), size);

  std::string clean = fenk::CleanPath(path);
  Check(clean == Model(path));
  Check(!clean.empty() && clean[0] == '/');
  Check(clean.find("//") == std::string::npos);
  Check(clean == "/" || clean.back() != '/');
  std::string_view rest(clean);
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the slash
    std::string_view elem = rest.substr(0, rest.find('/'));
    Check(elem != "." && elem != "..");
    rest.remove_prefix(elem.size());
  }
  Check(fenk::CleanPath(clean) == clean);
  return 0;
}
