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

#include "mem.h"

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
  // table owns (see Copy and NewBlock), or outlive it.
  void Set(std::string_view name, std::string_view value);

  // Set for each entry in order; faster than one by one for many entries.
  void SetMany(std::span<const Entry> entries);

  // Copies `bytes` into storage owned by the table and returns a view of the copy.
  std::string_view Copy(std::string_view bytes);

  // A buffer of `size` bytes that the table owns until it is destroyed.
  char* NewBlock(size_t size);

  // The value stored under `name`, or nothing.
  const std::string_view* Find(std::string_view name) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::span<const Entry> entries() const { return entries_; }

 private:
  struct BlockDeleter {
    size_t size;
    void operator()(char* p) const;
  };
  using Block = std::unique_ptr<char[], BlockDeleter>;

  void Grow();
  void SetHashed(std::string_view name, std::string_view value, uint64_t hash);

  std::vector<Entry, BigAllocator<Entry>> entries_;
  // Open addressing with linear probing: each slot holds the name's hash in
  // its upper half and the entry's index plus one in its lower, or 0.
  std::vector<uint64_t, BigAllocator<uint64_t>> slots_;
  std::vector<Block> blocks_;
  char* free_ = nullptr;  // the unused tail of the last block that Copy took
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
// `size_hint`, when not 0, is the stream's expected size, so that a regular
// file is read into one buffer.
ConfigSelection ReadConfigFrom(const std::function<ssize_t(char*, size_t)>& read,
                               std::string_view name, size_t size_hint = 0);

}  // namespace fenk

#endif  // FENK_CONFIG_H_
