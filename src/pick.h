#ifndef FENK_PICK_H_
#define FENK_PICK_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config.h"

namespace fenk {

// Offers the names of `config` (nothing when absent) in fzf, one line each,
// and, on a choice, writes the chosen entry's value as the run's answer
// (WriteAnswer: standard output) with no line break. A name that is not
// plain (PlainName) is offered as its ShownLines line. The answer, less its
// line feed, is looked up as it stands, then trimmed of white space. Every
// failure writes nothing. A standard output whose reader is gone ends the
// process by SIGPIPE.
void Selector(const ConfigSelection* config);

// True when the finder shows `name` on one line and answers with its very
// bytes: valid UTF-8 (no overlong form, surrogate or code point past
// U+10FFFF) holding no line feed. fzf answers with U+FFFD for each byte of
// anything else.
bool PlainName(std::string_view name);

// `name` as one line of valid UTF-8: each line feed shown as U+240A, each
// byte outside a valid UTF-8 sequence as "\x" and its two hex digits in
// lower case ("caf\xe9"), every other byte as it is. A plain name comes back
// unchanged.
std::string ShownName(std::string_view name);

// The lines that stand in the finder for names that are not plain, each
// leading back to its entry's value.
class ShownLines {
 public:
  // For the entries of `config`, which must outlive this.
  explicit ShownLines(const ConfigSelection& config) : config_(config) {}

  // The line that shows `entry`, whose name is not plain: its ShownName.
  // Should that be another entry's name, or stand for another entry
  // already, a number after it, " (2)" and up, tells them apart. The view
  // lives as long as this.
  std::string_view Add(ConfigSelection::Entry entry);

  // The value of the entry that `line` stands for, or nothing.
  std::optional<std::string_view> Find(std::string_view line) const;

 private:
  const ConfigSelection& config_;
  // Keys keep their place in memory, so the views handed out stay valid.
  std::unordered_map<std::string, std::string_view> values_;
};

}  // namespace fenk

#endif  // FENK_PICK_H_
