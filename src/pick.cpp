#include "pick.h"

#include <string.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>

#include "log.h"
#include "proc.h"
#include "show.h"

namespace fenk {

namespace {

// Shown in place of a line feed inside a name: U+240A SYMBOL FOR LINE FEED.
constexpr std::string_view kLineFeedSign = "\xe2\x90\x8a";

// Whether `text` is all ASCII: then each of its lines is a plain name.
bool Ascii(std::string_view text) {
  unsigned char any = 0;
  for (const char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

}  // namespace

bool PlainName(std::string_view name) {
  const char* p = name.data();
  const size_t n = name.size();
  size_t i = 0;
  // Eight bytes at a time while they are ASCII and no line feed: a byte with
  // its top bit set, or one equal to a line feed (zero after the xor, which
  // the subtraction then borrows through), stops the run.
  constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    memcpy(&w, p + i, 8);
    const uint64_t lf = w ^ (kOnes * '\n');
    if ((((lf - kOnes) & ~lf) | w) & kTops) break;
  }
  while (i < n) {
    const auto b = static_cast<unsigned char>(p[i]);
    if (b == '\n') return false;
    if (b < 0x80) {
      ++i;
    } else if (const size_t len = Utf8SequenceAt(name, i)) {
      i += len;
    } else {
      return false;
    }
  }
  return true;
}

std::string ShownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string line;
  line.reserve(name.size() + 8);
  for (size_t i = 0; i < name.size();) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b == '\n') {
      line.append(kLineFeedSign);
      ++i;
    } else if (b < 0x80) {
      line.push_back(name[i++]);
    } else if (const size_t len = Utf8SequenceAt(name, i)) {
      line.append(name.substr(i, len));
      i += len;
    } else {
      line.append("\\x").push_back(kHex[b >> 4]);
      line.push_back(kHex[b & 15]);
      ++i;
    }
  }
  return line;
}

std::string_view ShownLines::Add(ConfigSelection::Entry entry) {
  std::string line = ShownName(entry.name);
  const size_t base = line.size();
  for (size_t n = 2; config_.Find(line) || values_.contains(line); ++n) {
    line.resize(base);
    line.append(" (").append(std::to_string(n)).push_back(')');
  }
  return values_.emplace(std::move(line), entry.value).first->first;
}

std::optional<std::string_view> ShownLines::Find(std::string_view line) const {
  if (values_.empty()) return std::nullopt;
  auto it = values_.find(std::string(line));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Selector(const ConfigSelection* table) {
  // No table offers nothing: the finder still runs, and -0 ends it at once.
  const ConfigSelection none;
  const ConfigSelection* config = table != nullptr ? table : &none;
  ShownLines shown(*config);

  // The candidate text: one line per entry, joined by line feeds, none after
  // the last. It is made in one pass over the table and handed over a buffer
  // at a time, as the finder reads, so that it never exists whole in memory.
  constexpr size_t kPiece = 64 << 10;
  std::string piece;
  size_t next = 0;
  const size_t count = config->size();
  // The shown line of the entry at `held_at`, kept while that entry waits
  // for the next buffer, so that its line is made once.
  size_t held_at = count;
  std::string_view held;
  auto shownLineOf = [&](size_t i) {
    if (i != held_at) {
      held = shown.Add(config->entries()[i]);
      held_at = i;
    }
    return held;
  };
  // Fills the piece from the entry at `next` on; `each` checks every name
  // and offers one that is not plain as its shown line. Gives where it
  // stopped.
  auto fill = [&](bool each) {
    piece.clear();
    // Copied, so that the bytes written into the piece, which may alias
    // anything, do not make them be read again for each entry.
    const ConfigSelection::Entries entries = config->entries();
    size_t i = next;
    for (; i < count; ++i) {
      std::string_view name = entries[i].name;
      if (each && !PlainName(name)) name = shownLineOf(i);
      size_t need = name.size() + (i > 0 ? 1 : 0);
      // A line longer than a whole buffer goes alone in a larger one.
      if (!piece.empty() && piece.size() + need > kPiece) break;
      if (piece.capacity() < kPiece) piece.reserve(kPiece);
      if (i > 0) piece.push_back('\n');
      piece.append(name);
    }
    return i;
  };
  auto result = Fuzz([&]() -> std::string_view {
    // Names as they are first, when none holds a line feed: a piece of ASCII
    // then holds only plain names, and is checked in one sweep. Otherwise it
    // is made again, name by name.
    size_t end = config->NamesHoldLineFeeds() ? next : fill(false);
    if (end == next || !Ascii(piece)) end = fill(true);
    next = end;
    return piece;
  });
  if (!result) return;

  // The finder answers with the chosen line and a line feed. That line as it
  // stands is looked up first, so that a name with white space at an edge is
  // found; then, for a finder that pads its answer, the answer trimmed.
  std::string_view answer = *result;
  if (answer.ends_with('\n')) answer.remove_suffix(1);
  if (answer.empty()) return;  // no choice: an empty name cannot be picked
  auto find = [&](std::string_view text) {
    auto value = shown.Find(text);
    return value ? value : config->Find(text);
  };
  auto choice = find(answer);
  if (!choice) {
    const std::string_view trimmed = TrimSpace(answer);
    if (!trimmed.empty() && trimmed.size() != answer.size()) choice = find(trimmed);
  }
  if (choice) WriteAnswer(*choice);
}

}  // namespace fenk
