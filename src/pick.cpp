#include "pick.h"

#include <string.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <unordered_map>

#include "log.h"
#include "proc.h"

namespace fenk {

namespace {

// Shown in place of a line feed inside a name: U+240A SYMBOL FOR LINE FEED.
constexpr std::string_view kLineFeedSign = "\xe2\x90\x8a";

// The lines that stand for names holding a line feed, which the finder would
// show as several lines: each such name is offered on one line, its line
// feeds shown as signs, and that line leads back to the entry's value.
class ShownLines {
 public:
  explicit ShownLines(const ConfigSelection& config) : config_(config) {}

  // The line that shows `entry`, whose name holds a line feed. Should that
  // line be another entry's name, or stand for another entry already, a
  // number after it, " (2)" and up, tells the two apart.
  std::string_view Add(ConfigSelection::Entry entry) {
    std::string line;
    line.reserve(entry.name.size() + 2 * kLineFeedSign.size());
    for (char c : entry.name) {
      if (c == '\n') {
        line.append(kLineFeedSign);
      } else {
        line.push_back(c);
      }
    }
    const size_t base = line.size();
    for (size_t n = 2; config_.Find(line) || values_.contains(line); ++n) {
      line.resize(base);
      line.append(" (").append(std::to_string(n)).push_back(')');
    }
    return values_.emplace(std::move(line), entry.value).first->first;
  }

  // The value of the entry that `line` stands for, or nothing.
  std::optional<std::string_view> Find(std::string_view line) const {
    if (values_.empty()) return std::nullopt;
    auto it = values_.find(std::string(line));
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

 private:
  const ConfigSelection& config_;
  // Keys keep their place in memory, so the views handed out stay valid.
  std::unordered_map<std::string, std::string_view> values_;
};

}  // namespace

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
  // The line of the entry at `held_at`, kept while that entry waits for the
  // next buffer, so that its line is made once.
  size_t held_at = count;
  std::string_view held;
  auto lineOf = [&](size_t i) {
    if (i != held_at) {
      const ConfigSelection::Entry entry = config->entries()[i];
      held = memchr(entry.name.data(), '\n', entry.name.size()) != nullptr ? shown.Add(entry)
                                                                           : entry.name;
      held_at = i;
    }
    return held;
  };
  auto result = Fuzz([&]() -> std::string_view {
    piece.clear();
    // Copied, so that the bytes written into the piece, which may alias
    // anything, do not make them be read again for each entry.
    const ConfigSelection::Entries entries = config->entries();
    const bool line_feeds = config->NamesHoldLineFeeds();
    size_t i = next;
    for (; i < count; ++i) {
      const std::string_view name = line_feeds ? lineOf(i) : entries[i].name;
      size_t need = name.size() + (i > 0 ? 1 : 0);
      // A line longer than a whole buffer goes alone in a larger one.
      if (!piece.empty() && piece.size() + need > kPiece) break;
      if (piece.capacity() < kPiece) piece.reserve(kPiece);
      if (i > 0) piece.push_back('\n');
      piece.append(name);
    }
    next = i;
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
