#include "pick.h"

#include <unistd.h>

#include <string>

#include "log.h"
#include "proc.h"

namespace fenk {

void Selector(const ConfigSelection* config) {
  // The candidate text: the names joined by line feeds, none after the last.
  // It is made in one pass over the table and handed over a buffer at a
  // time, as the finder reads, so that it never exists whole in memory.
  constexpr size_t kPiece = 64 << 10;
  std::string piece;
  size_t next = 0;
  const size_t count = config != nullptr ? config->size() : 0;
  auto result = Fuzz([&]() -> std::string_view {
    piece.clear();
    while (next < count) {
      std::string_view name = config->entries()[next].name;
      size_t need = name.size() + (next > 0 ? 1 : 0);
      // A name longer than a whole buffer goes alone in a larger one.
      if (!piece.empty() && piece.size() + need > kPiece) break;
      if (piece.capacity() < kPiece) piece.reserve(kPiece);
      if (next > 0) piece.push_back('\n');
      piece.append(name);
      ++next;
    }
    return piece;
  });
  if (!result || result->empty() || config == nullptr) return;
  if (auto choice = config->Find(*result)) WriteAll(STDOUT_FILENO, *choice);
}

}  // namespace fenk
