#ifndef FENK_CONFIG_H_
#define FENK_CONFIG_H_

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fenk {

// A table from name to value, both arbitrary byte strings. Setting a name that
// is already present replaces its value. Iteration visits every entry once, in
// the order the names were first set. The table owns the bytes it refers to.
class ConfigSelection {
 public:
  struct Entry {
    std::string_view name;
    std::string_view value;
  };

  ConfigSelection() = default;
  ConfigSelection(ConfigSelection&&) = default;
  ConfigSelection& operator=(ConfigSelection&&) = default;

  // Stores `value` under `name`; both views must point into memory that this
  // table owns (see Keep and Copy), or outlive it.
  void Set(std::string_view name, std::string_view value);

  // Copies `bytes` into storage owned by the table and returns a view of the copy.
  std::string_view Copy(std::string_view bytes);

  // Takes ownership of a block of bytes that views passed to Set point into.
  void Keep(std::unique_ptr<char[]> block);

  // The value stored under `name`, or nothing.
  const std::string_view* Find(std::string_view name) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::span<const Entry> entries() const { return entries_; }

 private:
  void Grow();

  std::vector<Entry> entries_;
  // Open addressing: each slot holds an index into entries_ plus one, or 0.
  std::vector<uint32_t> slots_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;  // unused tail of the last block that Copy filled
  size_t free_size_ = 0;
};

// The list file's path: $HOME followed by "/.config/fenk/list", or "/dev/null"
// when HOME is unset or empty. Nothing is checked on disk.
std::string GetConfigPath();

// Reads a selection list from descriptor `in` to its end, without closing it.
// A read error or a line over 65,535 bytes stops the reading: one log line is
// written (naming the stream `name`), and the entries before it are kept.
ConfigSelection ReadConfig(int in, std::string_view name);

// As ReadConfig, reading through `read`, which behaves as read(2) on a buffer:
// it returns the count of bytes read, 0 at the end, or -1 with errno set.
ConfigSelection ReadConfigFrom(const std::function<ssize_t(char*, size_t)>& read,
                               std::string_view name);

}  // namespace fenk

#endif  // FENK_CONFIG_H_
