#include "pick.h"

#include <unistd.h>

#include "log.h"
#include "mem.h"
#include "proc.h"

namespace fenk {

void Selector(const ConfigSelection* config) {
  // The candidate text: the names joined by line feeds, none after the last.
  std::basic_string<char, std::char_traits<char>, BigAllocator<char>> text;
  if (config != nullptr) {
    size_t size = 0;
    for (const auto& e : config->entries()) size += e.name.size() + 1;
    text.reserve(size);
    for (size_t i = 0; i < config->size(); ++i) {
      if (i > 0) text.push_back('\n');
      text.append(config->entries()[i].name);
    }
  }
  auto result = Fuzz(text);
  if (!result || result->empty() || config == nullptr) return;
  if (const std::string_view* choice = config->Find(*result)) {
    WriteAll(STDOUT_FILENO, *choice);
  }
}

}  // namespace fenk
